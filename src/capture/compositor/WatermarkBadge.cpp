/*
 * Builds the watermark badge. scale and alpha clamp the configuration, layout places the logo and
 * the text in a padded rounded box at the chosen corner, and render paints the box, the logo and
 * the shadowed text onto an image just large enough for the box and its shadow, returned with its
 * position in the picture. cacheKey carries every configuration value that render reads, with
 * opacity and scale truncated to whole percent, so values that differ below that share one key.
 */
#include "capture/compositor/WatermarkBadge.h"

#include "capture/compositor/CardCanvas.h"
#include "capture/compositor/TextShadow.h"

#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr double smallestScale = 0.55;
constexpr double largestScale = 2.2;
constexpr double smallestAlpha = 0.15;
constexpr double largestAlpha = 1;
constexpr double shadowBlurRadius = 4;
// Three standard deviations of the blur and the shadow's one-pixel offset.
constexpr double shadowReach = 3 * shadowBlurRadius / 2 + 1;

double clampedOrLargest(double value, double smallest, double largest) {
  // NaN fails every comparison, so it is mapped to the largest value instead of being handed to
  // clamp.
  return std::isnan(value) ? largest : std::clamp(value, smallest, largest);
}

// The integer part in decimal, whatever its size; "nan", "inf" or "-inf"
// for values that have none.
QString integerPartText(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? u"nan"_s : (value > 0 ? u"inf"_s : u"-inf"_s);
  // trunc keeps values far beyond int range exact, and the 'f' format with no decimals prints no
  // exponent. Example: an opacity of 0.555 gives 55.5..., written as 55.
  return QString::number(std::trunc(value) + 0.0, 'f', 0);  // + 0.0 turns -0 into 0
}

QImage loadLogo(const QString& path) {
  if (path.isEmpty()) return {};
  QImageReader reader(path);
  // Applies the file's orientation metadata; a failed read gives a null image, whose zero size
  // makes layout leave the logo out.
  reader.setAutoTransform(true);
  return reader.read();
}

QPointF boxOrigin(int width, int height, WatermarkCorner corner, double margin, QSizeF box) {
  const double left = margin;
  const double right = width - margin - box.width();
  const double top = margin;
  const double bottom = height - margin - box.height();
  switch (corner) {
    case WatermarkCorner::bottomRight: return {right, bottom};
    case WatermarkCorner::bottomLeft: return {left, bottom};
    case WatermarkCorner::topRight: return {right, top};
    case WatermarkCorner::topLeft: return {left, top};
  }
  // Reached only for a corner value outside the enum.
  return {right, top};
}

}  // namespace

namespace WatermarkBadge {

bool isPresent(const WatermarkConfig& config) {
  // Text or a path made only of white space counts as absent, matching the trimming that render
  // does.
  return config.isEnabled && (!config.customText.trimmed().isEmpty() || !config.logoImagePath.trimmed().isEmpty());
}

double scale(int width, int height, double scalePercent) {
  // At 1920 x 1080 and 150 %: min(1.5, 1.5) x 1.5 = 2.25, clamped to 2.2.
  return clampedOrLargest(std::min(width / 1280.0, height / 720.0) * scalePercent / 100, smallestScale, largestScale);
}

double alpha(double opacity) { return clampedOrLargest(opacity, smallestAlpha, largestAlpha); }

// 2.8 % of the shorter side, at least 18 px: a 1080-pixel side gives 30.24.
double margin(int width, int height) { return std::max(0.028 * std::min(width, height), 18.0); }

Layout layout(int width, int height, WatermarkCorner corner, double scale, QSizeF textSize, QSize logoImageSize) {
  double logoWidth = 0;
  double logoHeight = 0;
  // A side of 1 or less counts as no logo, which also covers the null image from a failed load.
  if (logoImageSize.width() > 1 && logoImageSize.height() > 1) {
    logoHeight = std::max(44 * scale, 24.0);
    // The logo keeps its aspect ratio until it would pass 35 % of the picture's width, then only
    // the width is cut. Example: scale 1 and a 400 x 100 logo give height 44 and width 176.
    logoWidth = std::min(logoHeight * logoImageSize.width() / logoImageSize.height(), 0.35 * width);
  }
  const double textWidth = textSize.width();
  const double textHeight = textSize.height();
  // The gap appears only when both the text and the logo are present.
  const double gap = textWidth > 0 && logoWidth > 0 ? 8 * scale : 0;
  const double padding = 12 * scale;
  // The height leaves 7 x scale above and below the taller of the text and the logo.
  const QSizeF boxSize(2 * padding + logoWidth + gap + textWidth, 14 * scale + std::max(textHeight, logoHeight));
  const QRectF box(boxOrigin(width, height, corner, margin(width, height), boxSize), boxSize);

  Layout result;
  result.box = box;
  // The radius follows the box's height, so the box keeps its rounded look at every scale.
  result.cornerRadius = 0.28 * box.height();
  if (logoWidth > 0) {
    result.logo = {box.left() + padding, box.top() + (box.height() - logoHeight) / 2, logoWidth, logoHeight};
  }
  result.textOrigin = {box.left() + padding + logoWidth + gap, box.top() + (box.height() - textHeight) / 2};
  return result;
}

QString cacheKey(int width, int height, const WatermarkConfig& config) {
  return u"%1x%2|%3|%4|%5|%6|%7"_s.arg(width).arg(height).arg(
      config.customText, config.logoImagePath, rawValue(config.corner), integerPartText(config.opacity * 100),
      integerPartText(config.scalePercent));
}

std::optional<Badge> render(int width, int height, const WatermarkConfig& config) {
  const double s = scale(width, height, config.scalePercent);
  const double a = alpha(config.opacity);
  const QString text = config.customText.trimmed();
  const QImage logo = loadLogo(config.logoImagePath.trimmed());
  const QFont font = CardCanvas::systemFont(std::max(21 * s, 13.0), QFont::Bold);
  const QSizeF textSize = text.isEmpty() ? QSizeF(0, 0) : CardCanvas::textSize(font, text);
  const Layout l = layout(width, height, config.corner, s, textSize, logo.size());

  // The image covers the box and the reach of its text shadow, not the whole
  // picture, so that each frame blends only these pixels.
  const QRect bounds =
      l.box.adjusted(-shadowReach, -shadowReach, shadowReach, shadowReach).toAlignedRect() & QRect(0, 0, width, height);
  QImage image = CardCanvas::create(bounds.size());
  if (image.isNull()) return std::nullopt;
  QPainter painter(&image);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  // Painting uses picture coordinates; this translation maps them into the smaller image.
  painter.translate(-bounds.topLeft());
  painter.setPen(Qt::NoPen);
  // The box's tint follows alpha: at full opacity it is 32 % black.
  painter.setBrush(QColor::fromRgbF(0, 0, 0, static_cast<float>(0.32 * a)));
  painter.drawRoundedRect(l.box, l.cornerRadius, l.cornerRadius);
  if (!l.logo.isEmpty()) {
    // Stretched to the box's logo space, so a logo narrowed by the width limit is squeezed.
    painter.setOpacity(a);
    painter.drawImage(l.logo, logo, QRectF(logo.rect()));
    painter.setOpacity(1);
  }
  if (!text.isEmpty()) {
    // The (0, 1) offset moves the shadow one pixel down, matching the extra pixel in shadowReach.
    const TextShadow shadow{QColor::fromRgbF(0, 0, 0, static_cast<float>(0.75 * a)), shadowBlurRadius, {0, 1}};
    drawShadowedText(painter, l.textOrigin, font, QColor::fromRgbF(1, 1, 1, static_cast<float>(a)), text, shadow);
  }
  // Ends painting before the image is copied into the Badge.
  painter.end();
  return Badge{image, bounds.topLeft()};
}

}  // namespace WatermarkBadge
