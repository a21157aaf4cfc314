/*
 * Cuts a duration into consecutive 48-second pieces, the last one shorter.
 */
#include "ai/subtitles/SpeechPieces.h"

#include <algorithm>
#include <cmath>

namespace SpeechPieces {

std::vector<Piece> piecesOf(double durationSeconds) {
  // Example: 100 s gives 0–48, 48–96 and 96–100; zero, negative or NaN gives a single piece from 0
  // to 0.5.
  const double covered = std::isfinite(durationSeconds) ? std::max(durationSeconds, 0.5) : 0.5;
  const int count = std::max(1, static_cast<int>(std::ceil(covered / pieceSeconds)));
  std::vector<Piece> pieces;
  pieces.reserve(count);
  for (int i = 0; i < count; ++i) {
    pieces.push_back({i, i * pieceSeconds, std::min(i * pieceSeconds + pieceSeconds, covered)});
  }
  return pieces;
}

}  // namespace SpeechPieces
