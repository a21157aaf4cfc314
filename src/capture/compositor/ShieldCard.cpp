/*
 * Lays out and paints the privacy-shield picture. scale compares the picture with 1280 x 720 and
 * drives the card rectangle, the corner radius and the font sizes, each with floors so that small
 * pictures stay legible. textOrigin places each measured line horizontally centred on the card.
 * render paints the gradient, the card, the badge, the title and the subtitle in that order onto a
 * fresh canvas, and cacheKey holds every input render reads, so equal keys give equal pictures.
 */
#include "capture/compositor/ShieldCard.h"

#include "capture/compositor/CardCanvas.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The corner radius follows the scale down to 0.7 and stays there.
constexpr double smallestProportionalScale = 0.7;
// Equals 28 x 0.7, so the radius meets the proportional value at the switch point and does not
// jump.
constexpr double smallCornerRadius = 19.6;

struct LineStyle {
  QFont font;
  QColor color;
};

LineStyle style(ShieldCard::Line line, double s) {
  switch (line) {
    case ShieldCard::Line::badge:
      // Each size has a floor: at s = 0.5 the badge would be 7.5 pt, so it is held at 12.
      return {CardCanvas::monospacedSystemFont(std::max(15 * s, 12.0), QFont::Bold),
              QColor::fromRgbF(0.38f, 0.92f, 0.98f)};
    case ShieldCard::Line::title: return {CardCanvas::systemFont(std::max(38 * s, 22.0), QFont::Bold), Qt::white};
    case ShieldCard::Line::subtitle:
      return {CardCanvas::systemFont(std::max(19 * s, 13.0), QFont::Medium), QColor::fromRgbF(0.82f, 0.82f, 0.82f)};
  }
  // Reached only for a value outside the enum; it gives a default-constructed style.
  return {};
}

void drawBackground(QPainter& painter, int width, int height) {
  QLinearGradient gradient(0, 0, width, height);
  gradient.setColorAt(0, QColor::fromRgbF(0.06f, 0.09f, 0.14f));
  gradient.setColorAt(1, QColor::fromRgbF(0.11f, 0.16f, 0.24f));
  painter.fillRect(QRectF(0, 0, width, height), gradient);
}

void drawCard(QPainter& painter, const QRectF& card, double radius) {
  painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.07f));
  painter.setPen(QPen(QColor::fromRgbF(0.35f, 0.85f, 0.98f, 0.45f), 2));
  painter.drawRoundedRect(card, radius, radius);
}

void drawLine(QPainter& painter, ShieldCard::Line line, const QRectF& card, double s, const QString& text) {
  const LineStyle lineStyle = style(line, s);
  const QSizeF size = CardCanvas::textSize(lineStyle.font, text);
  CardCanvas::drawText(painter, ShieldCard::textOrigin(line, card, size), lineStyle.font, lineStyle.color, text);
}

}  // namespace

namespace ShieldCard {

double scale(int width, int height) { return std::min(width / 1280.0, height / 720.0); }

QRectF cardRect(int width, int height) {
  const double s = scale(width, height);
  // On small pictures the floor can exceed the cap, and the cap wins because min is applied last.
  // Example: 640 x 360 gives s = 0.5, so the width 340 is raised to 420 and stays under 0.78 x 640
  // = 499.2, while the height 135 is raised to 200 and then cut to 0.48 x 360 = 172.8.
  const double cardWidth = std::min(std::max(680 * s, 420.0), 0.78 * width);
  const double cardHeight = std::min(std::max(270 * s, 200.0), 0.48 * height);
  return {(width - cardWidth) / 2, (height - cardHeight) / 2, cardWidth, cardHeight};
}

double cornerRadius(int width, int height) {
  const double s = scale(width, height);
  return s < smallestProportionalScale ? smallCornerRadius : 28 * s;
}

QPointF textOrigin(Line line, const QRectF& card, QSizeF textSize) {
  const double x = card.center().x() - textSize.width() / 2;
  switch (line) {
    // The badge's bottom sits at 28 % of the card's height, the title's centre 4 px above the
    // card's centre, and the subtitle's bottom 20 % of the height above the card's bottom.
    case Line::badge: return {x, card.top() + 0.28 * card.height() - textSize.height()};
    case Line::title: return {x, card.center().y() - textSize.height() / 2 - 4};
    case Line::subtitle: return {x, card.bottom() - 0.2 * card.height() - textSize.height()};
  }
  return {};
}

QString cacheKey(int width, int height, const QString& title, const QString& subtitle) {
  // The two-argument arg fills %3 and %4 in one pass, so a title that itself contains "%4" is not
  // substituted again.
  return u"%1x%2|%3|%4"_s.arg(width).arg(height).arg(title, subtitle);
}

QImage render(int width, int height, const QString& title, const QString& subtitle) {
  QImage image = CardCanvas::create({width, height});
  if (image.isNull()) return image;
  const double s = scale(width, height);
  const QRectF card = cardRect(width, height);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  drawBackground(painter, width, height);
  drawCard(painter, card, cornerRadius(width, height));
  drawLine(painter, Line::badge, card, s, u"LIVE • PRIVACY SHIELD"_s);
  // Only a title with no characters at all gives way; spaces are drawn.
  drawLine(painter, Line::title, card, s, title.isEmpty() ? u"잠시만 기다려 주세요"_s : title);
  drawLine(painter, Line::subtitle, card, s,
           subtitle.isEmpty() ? u"곧 방송이 다시 이어집니다 • Please Stand By"_s : subtitle);
  return image;
}

QColor plainColor() { return QColor::fromRgbF(0.08f, 0.10f, 0.14f); }

}  // namespace ShieldCard
