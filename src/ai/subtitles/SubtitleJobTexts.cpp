/*
 * Builds the strings a subtitle job shows: progress lines and AppError values. Most texts give a
 * Korean and an English wording to tr. Speech errors share errorDomain and take their codes from
 * SpeechErrorCode. Write errors carry another domain and the code the caller passes in.
 */
#include "ai/subtitles/SubtitleJobTexts.h"

#include "core/Localization.h"

using namespace Qt::StringLiterals;

namespace SubtitleJobTexts {

namespace {

// Wraps a domain code and its message into an AppError of the speech domain.
AppError speechError(SpeechErrorCode code, const QString& message) { return {errorDomain, code, message}; }

}  // namespace

QString pieceProgress(int index, int count) {
  const QString number = QString::number(index + 1);
  const QString total = QString::number(count);
  // Whole percent of the pieces already done, rounded down.
  const QString percent = QString::number(static_cast<qint64>(index) * 100 / count);
  return tr(u"AI 음성 분석 중… ("_s + number + u'/' + total + u" 구간 · "_s + percent + u"%)"_s,
            u"Transcribing audio… (Segment "_s + number + u'/' + total + u" · "_s + percent + u"%)"_s);
}

QString writingProgress() {
  return tr(u"자막(.srt) 및 회의록(.txt) 파일 작성 중…"_s, u"Formatting .srt and .txt files…"_s);
}

QString finishedProgress() {
  return tr(u"✓ AI 자막(.srt) 및 회의록(.txt) 생성 완료!"_s, u"✓ AI Subtitles (.srt) & Transcript (.txt) saved!"_s);
}

AppError permissionDeniedError() {
  // Linux has no speech permission and no settings pane for one: the text
  // names no place to go.
  return speechError(permissionDenied,
                     tr(u"음성 인식 권한이 허용되지 않았습니다."_s, u"Speech Recognition permission is required."_s));
}

AppError recognizerUnavailableError(const QString& localeIdentifier, const QStringList& availableLocales) {
  // An empty list still names something: "없음" in the Korean text and "none" in the English one.
  const QString koList = availableLocales.isEmpty() ? u"없음"_s : availableLocales.join(u", "_s);
  const QString enList = availableLocales.isEmpty() ? u"none"_s : availableLocales.join(u", "_s);
  return speechError(
      recognizerUnavailable,
      tr(u"선택한 언어("_s + localeIdentifier + u")의 음성 인식 모델을 이 컴퓨터에서 사용할 수 없습니다. "_s +
             u"받아쓸 수 있는 언어: "_s + koList,
         u"Speech recognition for "_s + localeIdentifier + u" is not available on this computer. "_s +
             u"Languages this build can transcribe: "_s + enList));
}

AppError noAudioTrackError() {
  return speechError(noAudioTrack, tr(u"이 파일에는 음성(오디오) 트랙이 포함되어 있지 않습니다."_s,
                                      u"This file does not contain an audio track."_s));
}

AppError audioReaderUnavailableError() {
  // This message and the one below are a single Korean string that is not passed through tr.
  return speechError(audioReaderUnavailable, u"오디오 구간 추출기 생성 실패"_s);
}

AppError audioPieceUnreadableError() { return speechError(audioPieceUnreadable, u"오디오 구간 추출 실패"_s); }

AppError recognitionFailedError() {
  return speechError(recognitionFailed,
                     tr(u"음성 인식이 모든 구간에서 실패했습니다. 자막(.srt)과 회의록(.txt)은 쓰지 않았습니다."_s,
                        u"Speech recognition failed on every segment; no .srt or .txt was written."_s));
}

// The piece number is printed as given, unlike pieceProgress, which adds one to a zero-based
// index.
AppError recognitionTimedOutError(int pieceNumber, int pieceCount, int limitSeconds) {
  const QString piece = QString::number(pieceNumber) + u'/' + QString::number(pieceCount);
  const QString limit = QString::number(limitSeconds);
  return speechError(
      recognitionTimedOut,
      tr(u"음성 인식이 "_s + piece + u" 구간에서 "_s + limit +
             u"초 안에 끝나지 않아 자막 생성을 중단했습니다. 자막(.srt)과 회의록(.txt)은 쓰지 않았습니다."_s,
         u"Speech recognition of segment "_s + piece + u" did not finish within "_s + limit +
             u" s; subtitle generation was stopped and no .srt or .txt was written."_s));
}

AppError cancelledError() {
  return speechError(cancelled, tr(u"자막 생성을 취소했습니다."_s, u"Subtitle generation was cancelled."_s));
}

// The code is the caller's, either an errno value or a Qt file error, and it sits under a file
// domain rather than errorDomain. The reason is put into both wordings unchanged.
AppError writeFailedError(int code, const QString& reason) {
  return {u"BrivoraFile"_s, code,
          tr(u"자막(.srt)과 회의록(.txt)을 저장하지 못했습니다: "_s + reason,
             u"Could not save the .srt and .txt files: "_s + reason)};
}

}  // namespace SubtitleJobTexts
