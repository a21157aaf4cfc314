#pragma once

#include "ui/ModelViewState.h"

#include <QString>
#include <QStringList>

// What the save and naming tab shows of the model and what it changes there:
// the interface language, the save folder and its per-day subfolders, the
// video and screenshot formats, the prefix, the naming pattern with its
// sequence number, and the model's previews of the next file names. Showing
// a value never writes it: only a choice of the user does.
class SaveNamingTabState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString languageTitle READ languageTitle NOTIFY textsChanged)
  Q_PROPERTY(QString languageHint READ languageHint NOTIFY textsChanged)
  Q_PROPERTY(QString folderTitle READ folderTitle NOTIFY textsChanged)
  Q_PROPERTY(QString folderCaption READ folderCaption NOTIFY textsChanged)
  Q_PROPERTY(QString chooseFolderText READ chooseFolderText NOTIFY textsChanged)
  Q_PROPERTY(QString openFolderText READ openFolderText NOTIFY textsChanged)
  Q_PROPERTY(QString dateSubfolderText READ dateSubfolderText NOTIFY textsChanged)
  Q_PROPERTY(QString formatsTitle READ formatsTitle NOTIFY textsChanged)
  Q_PROPERTY(QString videoFormatLabel READ videoFormatLabel NOTIFY textsChanged)
  Q_PROPERTY(QString imageFormatLabel READ imageFormatLabel NOTIFY textsChanged)
  Q_PROPERTY(QStringList videoFormatOptions READ videoFormatOptions NOTIFY textsChanged)
  Q_PROPERTY(QStringList imageFormatOptions READ imageFormatOptions NOTIFY textsChanged)
  Q_PROPERTY(QString namingTitle READ namingTitle NOTIFY textsChanged)
  Q_PROPERTY(QString prefixLabel READ prefixLabel NOTIFY textsChanged)
  Q_PROPERTY(QString prefixPlaceholder READ prefixPlaceholder NOTIFY textsChanged)
  Q_PROPERTY(QString patternLabel READ patternLabel NOTIFY textsChanged)
  Q_PROPERTY(QStringList patternOptions READ patternOptions NOTIFY textsChanged)
  Q_PROPERTY(QString resetSequenceText READ resetSequenceText NOTIFY textsChanged)
  Q_PROPERTY(QString previewCaption READ previewCaption NOTIFY textsChanged)

  Q_PROPERTY(QString folderPath READ folderPath NOTIFY settingsChanged)
  Q_PROPERTY(bool useDateSubfolder READ useDateSubfolder WRITE setUseDateSubfolder NOTIFY settingsChanged)
  Q_PROPERTY(int videoFormatIndex READ videoFormatIndex NOTIFY settingsChanged)
  Q_PROPERTY(int imageFormatIndex READ imageFormatIndex NOTIFY settingsChanged)
  Q_PROPERTY(QString prefix READ prefix WRITE setPrefix NOTIFY settingsChanged)
  Q_PROPERTY(int patternIndex READ patternIndex NOTIFY settingsChanged)
  Q_PROPERTY(bool showsSequenceRow READ showsSequenceRow NOTIFY settingsChanged)
  Q_PROPERTY(QString sequenceText READ sequenceText NOTIFY settingsChanged)

  Q_PROPERTY(QString videoPreview READ videoPreview NOTIFY previewsChanged)
  Q_PROPERTY(QString screenshotPreview READ screenshotPreview NOTIFY previewsChanged)

 public:
  explicit SaveNamingTabState(QObject* parent = nullptr);

  QString languageTitle() const;
  QString languageHint() const;
  QString folderTitle() const;
  QString folderCaption() const;
  QString chooseFolderText() const;
  QString openFolderText() const;
  QString dateSubfolderText() const;
  QString formatsTitle() const;
  QString videoFormatLabel() const;
  QString imageFormatLabel() const;
  QStringList videoFormatOptions() const;
  QStringList imageFormatOptions() const;
  QString namingTitle() const;
  QString prefixLabel() const;
  QString prefixPlaceholder() const;
  QString patternLabel() const;
  QStringList patternOptions() const;
  QString resetSequenceText() const;
  QString previewCaption() const;

  QString folderPath() const;
  bool useDateSubfolder() const;
  void setUseDateSubfolder(bool on);
  int videoFormatIndex() const;
  int imageFormatIndex() const;
  QString prefix() const;
  // Stored as typed, on every keystroke.
  void setPrefix(const QString& prefix);
  int patternIndex() const;
  // The sequence number means nothing to names made of the date and time.
  bool showsSequenceRow() const;
  QString sequenceText() const;

  QString videoPreview() const;
  QString screenshotPreview() const;

  // The user picked the entry at `index`; an index of no entry does nothing.
  Q_INVOKABLE void chooseVideoFormat(int index);
  Q_INVOKABLE void chooseImageFormat(int index);
  Q_INVOKABLE void chooseNamingPattern(int index);
  Q_INVOKABLE void chooseFolder();
  Q_INVOKABLE void openFolder();
  Q_INVOKABLE void resetSequence();

 signals:
  void textsChanged();
  void settingsChanged();
  void previewsChanged();

 protected:
  void followModel(AppViewModel& model) override;
};
