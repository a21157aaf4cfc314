#include "overlay/area/PaintedRegion.h"

#include <vector>

namespace {

// The runs of painted pixels in one row, as [start, end) pairs.
std::vector<int> paintedRuns(const QImage& picture, int y) {
  std::vector<int> runs;
  const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
  const int width = picture.width();
  for (int x = 0; x < width;) {
    while (x < width && qAlpha(row[x]) == 0) ++x;
    if (x == width) break;
    const int start = x;
    while (x < width && qAlpha(row[x]) != 0) ++x;
    runs.push_back(start);
    runs.push_back(x);
  }
  return runs;
}

}  // namespace

QRegion paintedRegion(const QImage& source) {
  const QImage picture = source.format() == QImage::Format_ARGB32_Premultiplied
                             ? source
                             : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Rows with the same runs share one band, so a frame of lines makes a few
  // dozen rectangles rather than one per row.
  std::vector<QRect> rects;
  std::vector<int> bandRuns;
  int bandTop = 0;
  auto closeBand = [&](int bandBottom) {
    for (size_t i = 0; i < bandRuns.size(); i += 2) {
      rects.emplace_back(bandRuns[i], bandTop, bandRuns[i + 1] - bandRuns[i], bandBottom - bandTop);
    }
  };
  for (int y = 0; y < picture.height(); ++y) {
    std::vector<int> runs = paintedRuns(picture, y);
    if (runs == bandRuns) continue;
    closeBand(y);
    bandRuns = std::move(runs);
    bandTop = y;
  }
  closeBand(picture.height());
  QRegion region;
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}
