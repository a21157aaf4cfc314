#pragma once

#include "ui/ModelViewState.h"

#include <QString>
#include <QVariantList>

// What the About window shows, in the interface language: the program's
// name, version and copyright, and the libraries it links with under their
// licences as Debian builds them.
class AboutWindowState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString name READ name CONSTANT)
  Q_PROPERTY(QString versionText READ versionText NOTIFY changed)
  Q_PROPERTY(QString copyright READ copyright NOTIFY changed)
  Q_PROPERTY(QString librariesHeading READ librariesHeading NOTIFY changed)
  Q_PROPERTY(QVariantList libraries READ libraries NOTIFY changed)
  Q_PROPERTY(QString licenceFilesNote READ licenceFilesNote NOTIFY changed)

 public:
  using ModelViewState::ModelViewState;

  QString name() const;
  QString versionText() const;
  QString copyright() const;
  QString librariesHeading() const;
  // One map per library, in the order shown: its name and its licence.
  QVariantList libraries() const;
  // Where the full licence texts are on this system.
  QString licenceFilesNote() const;

 protected:
  void followModel(AppViewModel&) override {}
};
