#pragma once

#include "core/AppError.h"

#include <QString>
#include <QStringList>

// What a subtitle job tells the user: its progress lines and its errors, in
// the interface language of the moment they are made.
namespace SubtitleJobTexts {

inline const QString errorDomain = QStringLiteral("SolvaneSpeech");

// Error codes of the domain.
enum SpeechErrorCode {
  permissionDenied = -1,
  recognizerUnavailable = -2,
  noAudioTrack = -3,
  audioReaderUnavailable = -10,
  audioPieceUnreadable = -11,
  recognitionFailed = -12,
  recognitionTimedOut = -13,
  cancelled = -20,
};

// "Transcribing audio… (Segment 2/5 · 20%)" before piece `index` (from 0) of `count`.
QString pieceProgress(int index, int count);
QString writingProgress();
QString finishedProgress();

AppError permissionDeniedError();
// Names the languages this build can transcribe.
AppError recognizerUnavailableError(const QString& localeIdentifier, const QStringList& availableLocales);
AppError noAudioTrackError();
AppError audioReaderUnavailableError();
AppError audioPieceUnreadableError();
AppError recognitionFailedError();
AppError recognitionTimedOutError(int pieceNumber, int pieceCount, int limitSeconds);
AppError cancelledError();
// The subtitle or transcript file could not be written; `reason` is the system's.
AppError writeFailedError(int code, const QString& reason);

}  // namespace SubtitleJobTexts
