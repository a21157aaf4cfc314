/*
 * Holds the subtitle card's chosen spoken language, runs the subtitle job for the shown entry, and
 * keeps the job's progress and the shown entry's transcript text. load() rereads the transcript
 * off the main thread whenever the card's entry changes, and drops the result if another entry is
 * shown by the time it arrives. run() marks the card busy and gives the job progress callbacks
 * that post to the main thread. finish() ends every run, whether it failed or succeeded, and
 * reports to the feedback line. Progress reports delivered after finish() has cleared isRunning_
 * are dropped.
 */
#include "ui/library/SubtitleCardState.h"

#include "core/Localization.h"
#include "core/MainQueue.h"
#include "ui/library/OffMainThread.h"
#include "ui/library/TextFiles.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A first run in a language that cannot be recognised here would only fail.
TranscriptLanguageOption startingLanguage(const QStringList& recognisable) {
  // A Korean interface picks Korean; any other interface language picks English.
  const TranscriptLanguageOption interfaceLanguage =
      L10n::isKorean() ? TranscriptLanguageOption::korean : TranscriptLanguageOption::english;
  if (recognisable.contains(rawValue(interfaceLanguage))) return interfaceLanguage;
  // When the recogniser list lacks the interface language, the first option in allCases order that
  // it does list is taken.
  for (TranscriptLanguageOption option : allCases(TranscriptLanguageOption{}))
    if (recognisable.contains(rawValue(option))) return option;
  // With nothing recognisable, the interface language is kept so the option always holds a value.
  return interfaceLanguage;
}

}  // namespace

// The language is chosen once, here, from the locales the jobs report; after that only
// setLanguageIndex moves it.
SubtitleCardState::SubtitleCardState(LibraryCardContext context, QObject* parent)
    : LibraryCardState(std::move(context), parent),
      language_(startingLanguage(jobs().subtitleLocales())) {}

QString SubtitleCardState::title() const {
  return ::tr(u"✨ AI 자동 자막(.srt) & 회의록(.txt) 원클릭 추출"_s,
              u"✨ AI Auto Subtitles (.srt) & Meeting Notes (.txt)"_s);
}

QString SubtitleCardState::description() const {
  return ::tr(u"인터넷 서버 전송 없이 이 컴퓨터 안에서 안전하고 무료로 음성을 분석하여 유튜브·편집기 호환 자막(.srt)과 "
              u"시간대별 회의록(.txt)을 동시에 생성합니다."_s,
              u"Analyzes audio directly on this computer with zero cloud fees, creating YouTube/editor-ready .srt "
              u"subtitles and timestamped .txt notes."_s);
}

QStringList SubtitleCardState::languageTitles() const {
  QStringList titles;
  for (TranscriptLanguageOption option : allCases(TranscriptLanguageOption{})) titles << displayTitle(option);
  return titles;
}

int SubtitleCardState::languageIndex() const {
  const auto options = allCases(TranscriptLanguageOption{});
  // If language_ were not among the cases, find returns end and the index equals the count, one
  // past the last title.
  return static_cast<int>(std::find(options.begin(), options.end(), language_) - options.begin());
}

void SubtitleCardState::setLanguageIndex(int index) {
  const auto options = allCases(TranscriptLanguageOption{});
  // Out-of-range indexes, such as -1 or the case count, are ignored without a signal.
  if (index < 0 || index >= static_cast<int>(options.size())) return;
  language_ = options[static_cast<size_t>(index)];
  // Emitted even when the same index is chosen again.
  emit languageChanged();
}

QString SubtitleCardState::runText() const {
  return isRunning_ ? ::tr(u"AI 분석 중…"_s, u"Analyzing…"_s)
                    : ::tr(u"AI 자막(.srt) + 회의록(.txt) 자동 생성"_s, u"Generate .srt + .txt Now"_s);
}

bool SubtitleCardState::hasSrt() const { return entry() && entry()->hasSRTSubtitle; }

bool SubtitleCardState::hasTxt() const { return entry() && entry()->hasTXTTranscript; }

QString SubtitleCardState::revealSrtText() const { return ::tr(u".srt 자막파일 보기"_s, u"Reveal .srt"_s); }

QString SubtitleCardState::openTxtText() const { return ::tr(u".txt 회의록 열기"_s, u"Open .txt"_s); }

QString SubtitleCardState::previewTitle() const {
  return ::tr(u"생성된 회의록 / 대본 미리보기"_s, u"Generated Transcript Preview"_s);
}

QString SubtitleCardState::copyText() const { return ::tr(u"전체 복사"_s, u"Copy All"_s); }

void SubtitleCardState::load() {
  // Cleared first so the previous entry's transcript never shows under the new one while the read
  // runs; an entry without a .txt ends with an empty preview.
  previewText_.clear();
  if (!entry() || !entry()->hasTXTTranscript) return;
  // The entry id is the media path; it is captured to check, when the read returns, that the same
  // entry is still shown.
  const QString path = entry()->id;
  const QString txtPath = entry()->txtURL().toLocalFile();
  // An unreadable or non-UTF-8 file gives an empty preview rather than an error.
  offMainThread<QString>(
      this, [txtPath] { return TextFiles::read(txtPath).value_or(QString()); },
      [this, path](QString text) {
        if (!shows(path)) return;
        previewText_ = std::move(text);
        emit changed();
      });
}

void SubtitleCardState::run() {
  // A second click while running, or with no entry shown, does nothing.
  if (isRunning_ || !entry()) return;
  const QString mediaPath = entry()->id;
  isRunning_ = true;
  // A small nonzero start, 0.02, holds until the job's first report replaces it.
  progress_ = 0.02;
  status_ = ::tr(u"음성 인식 엔진 준비 중…"_s, u"Preparing speech recognizer…"_s);
  // Clears the message left by an earlier action before this run reports.
  context().feedback.clear();
  emit changed();
  // Without a recogniser the run ends at once through finish(), so the busy state is left and the
  // failure shows like any other.
  if (!jobs().canGenerateSubtitles()) {
    finish(mediaPath, AppError{u"SolvaneSpeech"_s, -2,
                               ::tr(u"이 컴퓨터에서 쓸 수 있는 음성 인식기가 없습니다."_s,
                                    u"No speech recognizer is available on this computer."_s)});
    return;
  }
  // The callbacks may outlive the card; the QPointer turns them into no-ops once it is destroyed.
  const QPointer<SubtitleCardState> self(this);
  jobs().generateSubtitles(
      mediaPath, rawValue(language_),
      // On the job's thread: the report travels to the main thread.
      [self](double fraction, const QString& status) {
        MainQueue::post([self, fraction, status] {
          // A report queued before finish() but delivered after it would overwrite the finished
          // card's progress; the isRunning_ check drops it.
          if (!self || !self->isRunning_) return;
          self->progress_ = fraction;
          self->status_ = status;
          emit self->changed();
        });
      },
      [self, mediaPath](AISubtitleGenerator::Result result) {
        // If the card is gone, the result is dropped.
        if (self) self->finish(mediaPath, result);
      });
}

void SubtitleCardState::finish(const QString& mediaPath, const AISubtitleGenerator::Result& result) {
  // Cleared before branching so that both failure and success end the busy state.
  isRunning_ = false;
  emit changed();
  if (const auto* error = std::get_if<AppError>(&result)) {
    context().feedback.showFailure(error->message);
    return;
  }
  const auto& output = std::get<AISubtitleGenerator::Output>(result);
  // Only the recording it was made of shows the new transcript.
  if (shows(mediaPath)) {
    previewText_ = output.previewText;
    emit changed();
  }
  // The library is rescanned so the list's hasSrt flag and the entry's files reflect the new .srt
  // and .txt.
  context().refreshLibrary();
  // For example, 42 cues give the message "Saved 42 subtitle cues…".
  const QString count = QString::number(output.cueCount);
  context().feedback.showSuccess(
      ::tr(u"🎉 총 "_s + count + u"개 문장의 자막(.srt)과 회의록(.txt)이 원본 폴더에 함께 저장되었습니다!"_s,
           u"🎉 Saved "_s + count + u" subtitle cues (.srt) & transcript (.txt) next to the recording!"_s));
}

void SubtitleCardState::copyAll() {
  // Copies even an empty preview, and still reports success.
  QGuiApplication::clipboard()->setText(previewText_);
  context().feedback.showSuccess(
      ::tr(u"전체 회의록 텍스트가 클립보드에 복사되었습니다!"_s, u"Full transcript copied to clipboard!"_s));
}

void SubtitleCardState::revealSrt() {
  // Guarded by hasSrt so nothing is revealed when the entry has no .srt.
  if (hasSrt()) context().revealFile(entry()->srtURL().toLocalFile());
}

void SubtitleCardState::openTxt() {
  if (hasTxt()) context().openFile(entry()->txtURL().toLocalFile());
}
