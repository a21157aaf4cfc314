#pragma once

#include "ai/subtitles/SubtitleCue.h"
#include "ui/library/LibraryCardState.h"

#include <QString>
#include <QStringList>

// The AI subtitle card: the spoken language, the job that writes a
// recording's .srt and .txt, its progress, the transcript of the shown
// entry with Copy All, and the buttons to the two files. The job's preview
// goes to the card only while its own recording is shown.
class SubtitleCardState : public LibraryCardState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("part of the library window's state")
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString description READ description NOTIFY changed)
  Q_PROPERTY(QStringList languageTitles READ languageTitles CONSTANT)
  Q_PROPERTY(int languageIndex READ languageIndex WRITE setLanguageIndex NOTIFY languageChanged)
  Q_PROPERTY(QString runText READ runText NOTIFY changed)
  Q_PROPERTY(bool isRunning READ isRunning NOTIFY changed)
  Q_PROPERTY(double progress READ progress NOTIFY changed)
  Q_PROPERTY(QString status READ status NOTIFY changed)
  Q_PROPERTY(bool hasSrt READ hasSrt NOTIFY changed)
  Q_PROPERTY(bool hasTxt READ hasTxt NOTIFY changed)
  Q_PROPERTY(QString revealSrtText READ revealSrtText NOTIFY changed)
  Q_PROPERTY(QString openTxtText READ openTxtText NOTIFY changed)
  Q_PROPERTY(QString previewTitle READ previewTitle NOTIFY changed)
  Q_PROPERTY(QString previewText READ previewText NOTIFY changed)
  Q_PROPERTY(QString copyText READ copyText NOTIFY changed)

 public:
  // The language starts as the interface's when the jobs can recognise it,
  // else as the first language that can be recognised here.
  explicit SubtitleCardState(LibraryCardContext context, QObject* parent = nullptr);

  QString title() const;
  QString description() const;
  QStringList languageTitles() const;
  int languageIndex() const;
  void setLanguageIndex(int index);
  TranscriptLanguageOption language() const { return language_; }
  QString runText() const;
  bool isRunning() const { return isRunning_; }
  double progress() const { return progress_; }
  const QString& status() const { return status_; }
  bool hasSrt() const;
  bool hasTxt() const;
  QString revealSrtText() const;
  QString openTxtText() const;
  QString previewTitle() const;
  // The shown entry's transcript; empty while it loads or when it has none.
  const QString& previewText() const { return previewText_; }
  QString copyText() const;

  Q_INVOKABLE void run();
  Q_INVOKABLE void copyAll();
  Q_INVOKABLE void revealSrt();
  Q_INVOKABLE void openTxt();

 signals:
  void languageChanged();

 protected:
  void load() override;

 private:
  void finish(const QString& mediaPath, const AISubtitleGenerator::Result& result);

  TranscriptLanguageOption language_;
  bool isRunning_ = false;
  double progress_ = 0;
  QString status_;
  QString previewText_;
};
