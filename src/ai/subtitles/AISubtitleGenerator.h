#pragma once

#include "core/AppError.h"
#include "platform/speech/SpeechRecognition.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <variant>

// Turns the speech of a recording into numbered subtitles and a transcript,
// written beside it as <base name>.srt and <base name>.txt, on this machine.
// The sound is recognised in pieces of 48 seconds, one after another. No
// state: every call stands alone.
namespace AISubtitleGenerator {

struct Output {
  QString srtPath;
  QString txtPath;
  QString previewText;  // exactly what the .txt holds
  int cueCount = 0;
};
using Result = std::variant<Output, AppError>;

// A fraction from 0 to 1 and the status line to show; called on the job's
// thread, never on the main thread.
using ProgressHandler = std::function<void(double fraction, const QString& status)>;

struct Options {
  // A piece whose recognition takes longer ends the job with an error, so
  // that a recogniser that never returns cannot hold it forever: ten times a
  // piece's length, where pocketsphinx needs a third of it.
  std::chrono::milliseconds pieceTimeLimit = std::chrono::seconds(480);
};

// The whole job on the calling thread. Errors (SubtitleJobTexts.h): speech
// not allowed, no recogniser for the locale, no sound in the file, the sound
// unreadable, recognition failed on every piece or ran over its time, the
// files not written, the job cancelled (noticed before each piece). What the
// file cannot be opened for comes as FFmpeg's code and text (domain
// "FFmpeg"). A failed or cancelled job writes nothing and leaves an existing
// pair of files as it was.
Result generate(const QString& mediaPath, const QString& localeIdentifier, SpeechRecognition& recognition,
                const ProgressHandler& onProgress, std::stop_token stop, const Options& options = {});

// The same job on the thread pool: `completion` gets its result on the main
// thread. Stopping the returned source cancels the job before its next piece.
std::stop_source generateSRTAndTranscript(const QString& mediaPath, const QString& localeIdentifier,
                                          std::shared_ptr<SpeechRecognition> recognition, ProgressHandler onProgress,
                                          std::function<void(Result)> completion);

}  // namespace AISubtitleGenerator
