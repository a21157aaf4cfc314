/*
 * Checks how a recording's duration is cut into pieces for speech recognition, and the progress
 * and error texts a subtitle job shows. The first test pins that piecesOf splits a duration into
 * consecutive pieces of at most 48 seconds, each with its index, start and end. Zero, negative,
 * NaN and infinite durations each give a single half-second piece. Other tests pin where
 * isTooShort draws its line, and the English and Korean wording, codes and domain of each progress
 * line and error.
 */
#include "ai/subtitles/SpeechPieces.h"
#include "ai/subtitles/SubtitleJobTexts.h"

#include "core/Localization.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using SpeechPieces::Piece;

TEST(SpeechPieces, fortyEightSecondPiecesCoverTheRecording) {
  // NaN is held in a variable so the table can list it as a duration; each row compares a whole
  // vector of pieces, so count, order and bounds all matter.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double duration;
    std::vector<Piece> pieces;
  } table[] = {
      {0, {{0, 0, 0.5}}},
      {nan, {{0, 0, 0.5}}},
      {-2, {{0, 0, 0.5}}},
      {std::numeric_limits<double>::infinity(), {{0, 0, 0.5}}},
      {30, {{0, 0, 30}}},
      {48, {{0, 0, 48}}},
      {96, {{0, 0, 48}, {1, 48, 96}}},
      {100, {{0, 0, 48}, {1, 48, 96}, {2, 96, 100}}},
      {48.1, {{0, 0, 48}, {1, 48, 48.1}}},
  };
  // Streaming the duration names the failing row in the failure message.
  for (const auto& row : table) EXPECT_EQ(SpeechPieces::piecesOf(row.duration), row.pieces) << row.duration;
}

TEST(SpeechPieces, aPieceOfAtMostAFewHundredthsIsSkipped) {
  // Worked bounds: pieces lasting 0.1 and 0.15 seconds are too short and 0.16 is not, so the cut
  // lies between 0.15 and 0.16 seconds; the half-second fallback piece is long enough.
  EXPECT_TRUE((Piece{1, 48, 48.1}.isTooShort()));
  EXPECT_TRUE((Piece{1, 48, 48.15}.isTooShort()));
  EXPECT_FALSE((Piece{1, 48, 48.16}.isTooShort()));
  EXPECT_FALSE((Piece{0, 0, 0.5}.isTooShort()));
}

TEST(SubtitleJobTexts, progressLinesInBothLanguages) {
  // The texts follow the current interface language, so each group sets it first; setCurrent is
  // global and stays in effect for later tests.
  L10n::setCurrent(AppLanguage::en);
  // The first argument is the zero-based index of the piece now being transcribed and the second
  // the piece count; the text shows index + 1 and the share already done, 0 of 3 giving 0%.
  EXPECT_EQ(SubtitleJobTexts::pieceProgress(0, 3), u"Transcribing audio… (Segment 1/3 · 0%)"_s);
  // 2 of 3 done is 66.6…%, shown as 66, so the percent is truncated, not rounded.
  EXPECT_EQ(SubtitleJobTexts::pieceProgress(2, 3), u"Transcribing audio… (Segment 3/3 · 66%)"_s);
  // 29/100 is 28.999… in binary fractions: the percent is counted in whole numbers.
  EXPECT_EQ(SubtitleJobTexts::pieceProgress(29, 100), u"Transcribing audio… (Segment 30/100 · 29%)"_s);
  EXPECT_EQ(SubtitleJobTexts::writingProgress(), u"Formatting .srt and .txt files…"_s);
  EXPECT_EQ(SubtitleJobTexts::finishedProgress(), u"✓ AI Subtitles (.srt) & Transcript (.txt) saved!"_s);
  L10n::setCurrent(AppLanguage::ko);
  // Korean puts the count before the word for segment; index 1 of 4 gives 25%.
  EXPECT_EQ(SubtitleJobTexts::pieceProgress(1, 4), u"AI 음성 분석 중… (2/4 구간 · 25%)"_s);
  EXPECT_EQ(SubtitleJobTexts::writingProgress(), u"자막(.srt) 및 회의록(.txt) 파일 작성 중…"_s);
  EXPECT_EQ(SubtitleJobTexts::finishedProgress(), u"✓ AI 자막(.srt) 및 회의록(.txt) 생성 완료!"_s);
}

TEST(SubtitleJobTexts, errorsCarryTheirCodesAndTexts) {
  L10n::setCurrent(AppLanguage::en);
  // The first argument is the requested locale and the list holds the locales that can be
  // transcribed; the message names both.
  const AppError unavailable = SubtitleJobTexts::recognizerUnavailableError(u"ko-KR"_s, {u"en-US"_s});
  EXPECT_EQ(unavailable.domain, u"SolvaneSpeech"_s);
  // Every error shares one domain and has its own negative code: -1 permission denied, -2
  // recognizer unavailable, -3 no audio track, -10 and -11 for the audio piece reader.
  EXPECT_EQ(unavailable.code, -2);
  EXPECT_EQ(unavailable.message,
            u"Speech recognition for ko-KR is not available on this computer. "
            u"Languages this build can transcribe: en-US"_s);
  EXPECT_EQ(SubtitleJobTexts::noAudioTrackError(),
            (AppError{u"SolvaneSpeech"_s, -3, u"This file does not contain an audio track."_s}));
  EXPECT_EQ(SubtitleJobTexts::permissionDeniedError().code, -1);
  // Korean only, whatever the interface language.
  EXPECT_EQ(SubtitleJobTexts::audioReaderUnavailableError(),
            (AppError{u"SolvaneSpeech"_s, -10, u"오디오 구간 추출기 생성 실패"_s}));
  EXPECT_EQ(SubtitleJobTexts::audioPieceUnreadableError(),
            (AppError{u"SolvaneSpeech"_s, -11, u"오디오 구간 추출 실패"_s}));
  L10n::setCurrent(AppLanguage::ko);
  // An empty list of transcribable languages is written as a Korean word, not left blank.
  EXPECT_EQ(SubtitleJobTexts::recognizerUnavailableError(u"ja-JP"_s, {}).message,
            u"선택한 언어(ja-JP)의 음성 인식 모델을 이 컴퓨터에서 사용할 수 없습니다. 받아쓸 수 있는 언어: 없음"_s);
  EXPECT_EQ(SubtitleJobTexts::noAudioTrackError().message,
            u"이 파일에는 음성(오디오) 트랙이 포함되어 있지 않습니다."_s);
}
