#pragma once

#include "ui/ModelViewState.h"

#include <QString>
#include <QStringList>

// The texts of the quick-start guide tab in the interface language, its
// three cards in order, and what its two buttons open.
class QuickStartGuideTabState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString heading READ heading NOTIFY changed)
  Q_PROPERTY(QStringList cardTitles READ cardTitles NOTIFY changed)
  Q_PROPERTY(QStringList cardBodies READ cardBodies NOTIFY changed)
  Q_PROPERTY(QString permissionCheckText READ permissionCheckText NOTIFY changed)
  Q_PROPERTY(QString saveFolderText READ saveFolderText NOTIFY changed)

 public:
  using ModelViewState::ModelViewState;

  QString heading() const;
  QStringList cardTitles() const;
  // Each body's lines are separated by line breaks.
  QStringList cardBodies() const;
  QString permissionCheckText() const;
  QString saveFolderText() const;

  // The settings window stays open behind what these open.
  Q_INVOKABLE void openPermissionCheck();
  Q_INVOKABLE void openSaveFolder();

 protected:
  void followModel(AppViewModel& model) override;
};
