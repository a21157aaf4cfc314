/*
 * Runs one subtitle job from a media file to a written .srt and .txt pair. generate() checks
 * permission and the recogniser, opens the audio at the transcriber's sample rate, cuts it into
 * pieces, and recognises each piece under a time limit. Recognised words are grouped into spans in
 * media time and, once every piece is done, numbered into cues. Both files are then written
 * together. A private scratch folder lives for the whole job. generateSRTAndTranscript() runs the
 * same job on the thread pool and hands the result back on the main thread.
 */
#include "ai/subtitles/AISubtitleGenerator.h"

#include "ai/subtitles/CueGrouping.h"
#include "ai/subtitles/SpeechPieces.h"
#include "ai/subtitles/SubtitleDocuments.h"
#include "ai/subtitles/SubtitleFilePair.h"
#include "ai/subtitles/SubtitleJobTexts.h"
#include "ai/subtitles/TimeLimitedRecognition.h"
#include "core/MainQueue.h"
#include "platform/media/AudioTrackReader.h"

#include <QDir>
#include <QFileInfo>
#include <QThreadPool>
#include <QUuid>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// The job's private folder in the user's temporary directory, removed with
// whatever is in it on every way out of the job.
class ScratchFolder {
 public:
  // The path is fixed here, with a fresh UUID in the name, but nothing is made on disk until
  // create().
  ScratchFolder()
      : path_(QDir(QDir::tempPath()).filePath(u"Solvane_STT_"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))) {
  }
  // Only a folder that create() itself made is removed.
  ~ScratchFolder() {
    if (created_) QDir(path_).removeRecursively();
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::optional<AppError> create() {
    // Owner-only permissions. mkdir fails when the path already exists, and then nothing is
    // removed later.
    created_ = QDir().mkdir(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (created_) return std::nullopt;
    // errno is read straight after the failed call, before any other call can overwrite it.
    const int code = errno;
    return SubtitleJobTexts::writeFailedError(code, path_ + u": "_s + QString::fromLocal8Bit(std::strerror(code)));
  }

 private:
  const QString path_;
  bool created_ = false;
};

// A missing track and a missing decoder have their own job errors. An unreadable file reports the
// reader's own code and text under the "FFmpeg" domain.
AppError openingError(const AudioTrackReader::Failure& failure) {
  switch (failure.problem) {
    case AudioTrackReader::Problem::noAudioTrack:
      return SubtitleJobTexts::noAudioTrackError();
    case AudioTrackReader::Problem::noDecoder:
      return SubtitleJobTexts::audioReaderUnavailableError();
    case AudioTrackReader::Problem::unreadable:
      break;
  }
  return {u"FFmpeg"_s, failure.code, failure.description};
}

}  // namespace

namespace AISubtitleGenerator {

Result generate(const QString& mediaPath, const QString& localeIdentifier, SpeechRecognition& recognition,
                const ProgressHandler& onProgress, std::stop_token stop, const Options& options) {
  using namespace SubtitleJobTexts;
  const auto report = [&onProgress](double fraction, const QString& status) {
    if (onProgress) onProgress(fraction, status);
  };

  // Permission is checked before a transcriber is asked for. The audio is opened at
  // SpeechTranscriber::sampleRate so the samples match what the recogniser takes.
  if (!recognition.requestPermission()) return permissionDeniedError();
  std::shared_ptr<SpeechTranscriber> transcriber = recognition.transcriber(localeIdentifier);
  if (!transcriber) return recognizerUnavailableError(localeIdentifier, recognition.availableLocales());
  auto opened = AudioTrackReader::open(mediaPath, SpeechTranscriber::sampleRate);
  if (const auto* failure = std::get_if<AudioTrackReader::Failure>(&opened)) return openingError(*failure);
  AudioTrackReader& sound = *std::get<std::unique_ptr<AudioTrackReader>>(opened);

  // The piece count also scales progress: 100 s gives pieces 0–48, 48–96 and 96–100, reported as
  // 0, 1/3 and 2/3.
  const std::vector<SpeechPieces::Piece> pieces = SpeechPieces::piecesOf(sound.durationSeconds());
  const int count = static_cast<int>(pieces.size());
  ScratchFolder scratch;
  if (auto error = scratch.create()) return *error;

  TimeLimitedRecognition recognizer(transcriber, options.pieceTimeLimit);
  std::vector<CueGrouping::TimeSpan> spans;
  int recognizedPieces = 0;
  int failedPieces = 0;
  for (const SpeechPieces::Piece& piece : pieces) {
    // Cancellation is only noticed between pieces, so a running recognition finishes (or times
    // out) first.
    if (stop.stop_requested()) return cancelledError();
    // A skipped short piece reports no progress and counts as neither recognised nor failed.
    if (piece.isTooShort()) continue;
    report(static_cast<double>(piece.index) / count, pieceProgress(piece.index, count));
    auto samples = sound.read(piece.start, piece.end);
    // Unreadable samples end the whole job, whereas a failed recognition only counts against the
    // piece.
    if (!samples) return audioPieceUnreadableError();
    TimeLimitedRecognition::Result heard = recognizer.recognize(std::move(*samples));
    switch (heard.outcome) {
      case TimeLimitedRecognition::Outcome::timedOut: {
        const auto limit = std::chrono::duration_cast<std::chrono::seconds>(options.pieceTimeLimit);
        // The piece is named from 1 and the limit in whole seconds: with the default 480000 ms,
        // piece index 2 of 5 reads as piece 3 of 5 with 480.
        return recognitionTimedOutError(piece.index + 1, count, static_cast<int>(limit.count()));
      }
      case TimeLimitedRecognition::Outcome::failed:
        ++failedPieces;
        break;
      case TimeLimitedRecognition::Outcome::recognized: {
        ++recognizedPieces;
        // Word times are shifted by piece.start, and spans are appended in piece order, so they
        // stay in time order across pieces.
        auto heardSpans = CueGrouping::groupWordsIntoSpans(heard.speech.words, heard.speech.text, piece.start);
        spans.insert(spans.end(), heardSpans.begin(), heardSpans.end());
        break;
      }
    }
  }
  // Nothing heard because nothing could be recognised is no "no speech":
  // the placeholders would replace good files with a false report.
  if (recognizedPieces == 0 && failedPieces > 0) return recognitionFailedError();

  // When every piece was recognised but none held words, there are zero cues and the empty files
  // are still written.
  report(0.98, writingProgress());
  const std::vector<SubtitleCue> cues = CueGrouping::cuesFromSpans(spans);
  Output output;
  output.srtPath = SubtitleFilePair::pathBeside(mediaPath, u"srt"_s);
  output.txtPath = SubtitleFilePair::pathBeside(mediaPath, u"txt"_s);
  // The .txt content is kept as previewText, so the caller can show it without reading the file.
  output.previewText = SubtitleDocuments::buildTXTTranscriptString(QFileInfo(mediaPath).fileName(), cues);
  output.cueCount = static_cast<int>(cues.size());
  // Both documents go to one write call; its error, if any, becomes the job's result.
  if (auto error = SubtitleFilePair::write({output.srtPath, SubtitleDocuments::buildSRTString(cues)},
                                           {output.txtPath, output.previewText})) {
    return *error;
  }
  report(1.0, finishedProgress());
  return output;
}

std::stop_source generateSRTAndTranscript(const QString& mediaPath, const QString& localeIdentifier,
                                          std::shared_ptr<SpeechRecognition> recognition, ProgressHandler onProgress,
                                          std::function<void(Result)> completion) {
  // The caller keeps the source and the job holds only its token, so stopping the source reaches
  // the next check in generate().
  std::stop_source stop;
  QThreadPool::globalInstance()->start([mediaPath, localeIdentifier, recognition = std::move(recognition),
                                        onProgress = std::move(onProgress), completion = std::move(completion),
                                        token = stop.get_token()] {
    // Runs with default Options. The lambda holds the recogniser's shared_ptr, keeping it alive
    // for the job, and onProgress is called on this pool thread.
    Result result = generate(mediaPath, localeIdentifier, *recognition, onProgress, token);
    // The result is moved into the posted closure, so completion runs on the main thread with the
    // only copy.
    MainQueue::post([completion, result = std::move(result)]() mutable { completion(std::move(result)); });
  });
  return stop;
}

}  // namespace AISubtitleGenerator
