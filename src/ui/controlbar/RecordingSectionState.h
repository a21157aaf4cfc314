#pragma once

#include "ui/ModelViewState.h"

#include <QString>
#include <QVariantList>

// What the recording section shows of the model: the record button, or the
// pause/resume and stop pair while a recording runs, and the screenshot,
// folder menu, settings and quit controls; their model operations.
class RecordingSectionState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool showsPauseAndStop READ showsPauseAndStop NOTIFY changed)
  Q_PROPERTY(bool isPaused READ isPaused NOTIFY changed)
  Q_PROPERTY(bool recordEnabled READ recordEnabled NOTIFY changed)
  Q_PROPERTY(QString recordText READ recordText NOTIFY changed)
  Q_PROPERTY(QString recordHelp READ recordHelp NOTIFY changed)
  Q_PROPERTY(QString pauseSymbol READ pauseSymbol NOTIFY changed)
  Q_PROPERTY(QString pauseText READ pauseText NOTIFY changed)
  Q_PROPERTY(QString stopText READ stopText NOTIFY changed)
  Q_PROPERTY(QString shotText READ shotText NOTIFY changed)
  Q_PROPERTY(QString shotHelp READ shotHelp NOTIFY changed)
  Q_PROPERTY(QString setupText READ setupText NOTIFY changed)
  Q_PROPERTY(QString setupHelp READ setupHelp NOTIFY changed)
  Q_PROPERTY(QString quitText READ quitText NOTIFY changed)
  Q_PROPERTY(QString quitHelp READ quitHelp NOTIFY changed)
  Q_PROPERTY(QString formatBadge READ formatBadge NOTIFY changed)
  Q_PROPERTY(QString folderHelp READ folderHelp NOTIFY changed)
  Q_PROPERTY(QVariantList folderMenuEntries READ folderMenuEntries NOTIFY changed)

 public:
  using ModelViewState::ModelViewState;

  bool showsPauseAndStop() const;
  bool isPaused() const;
  bool recordEnabled() const;
  QString recordText() const;
  QString recordHelp() const;
  QString pauseSymbol() const;
  QString pauseText() const;
  QString stopText() const;
  QString shotText() const;
  QString shotHelp() const;
  QString setupText() const;
  QString setupHelp() const;
  QString quitText() const;
  QString quitHelp() const;
  QString formatBadge() const;
  QString folderHelp() const;
  // Menu entries (see PullDownMenu); ids: "library", "openSaveFolder",
  // "chooseSaveFolder", "format." + a format's raw value, "namingRules".
  QVariantList folderMenuEntries() const;

  Q_INVOKABLE void toggleRecording();
  Q_INVOKABLE void togglePauseResume();
  Q_INVOKABLE void stop();
  Q_INVOKABLE void takeScreenshot();
  Q_INVOKABLE void openSettings();
  Q_INVOKABLE void quit();
  Q_INVOKABLE void chooseFolderMenuItem(const QVariant& id);

 private:
  void followModel(AppViewModel& model) override;
};
