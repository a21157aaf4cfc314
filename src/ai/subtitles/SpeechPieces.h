#pragma once

#include <vector>

// The recording is recognised in pieces of 48 seconds, one after another.
namespace SpeechPieces {

inline constexpr double pieceSeconds = 48;
// A last piece this short or shorter holds no word worth recognising.
inline constexpr double shortestPieceSeconds = 0.15;

struct Piece {
  int index = 0;  // from 0
  double start = 0;
  double end = 0;

  bool isTooShort() const { return end - start <= shortestPieceSeconds; }
  bool operator==(const Piece&) const = default;
};

// The pieces covering a recording of `durationSeconds`; an unknown (NaN) or
// shorter duration counts as half a second, so there is always one piece.
std::vector<Piece> piecesOf(double durationSeconds);

}  // namespace SpeechPieces
