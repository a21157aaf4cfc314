/*
 * Sizes a tip window to one line of text plus padding and a one-pixel border, then places it
 * centred under an anchor rectangle, or above it when it would run past the screen's bottom. It
 * paints the tip as an opaque box with a border. The constructor creates the native window at once
 * so its id can go into OwnWindowRegistry, and the destructor takes the id out again. showBeside
 * stores the text that paintEvent later draws, so measuring and painting must use the same font
 * and padding.
 */
#include "overlay/presentation/HelpTipWindow.h"

#include "platform/display/OwnWindowRegistry.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

namespace {

// Space between the control and its tip.
constexpr int anchorGap = 6;
constexpr int paddingX = 8;
constexpr int paddingY = 4;
constexpr int border = 1;
const QColor background(0x2a, 0x2a, 0x2d);
const QColor borderColour(0x4a, 0x4a, 0x4f);

// A fixed 12-pixel size on the application font. showBeside measures with it and paintEvent draws
// with it, so both must keep calling this one function.
QFont tipFont() {
  QFont font = QGuiApplication::font();
  font.setPixelSize(12);
  return font;
}

QRect placedFrame(const QSize& size, const QRectF& anchor, const QRect& screen) {
  // Example: a 100×24 tip under an anchor centred at x=500 with its bottom at 300 starts at (450,
  // 306).
  QPoint topLeft(static_cast<int>(anchor.center().x()) - size.width() / 2, static_cast<int>(anchor.bottom()) + anchorGap);
  if (topLeft.y() + size.height() > screen.bottom())
    topLeft.setY(static_cast<int>(anchor.top()) - anchorGap - size.height());
  // The max keeps the clamp range valid on a screen narrower than the tip, where the left edge
  // wins.
  topLeft.setX(std::clamp(topLeft.x(), screen.left(), std::max(screen.left(), screen.right() - size.width())));
  // If flipping upward also overruns the screen, the top edge wins over the bottom.
  topLeft.setY(std::max(topLeft.y(), screen.top()));
  return {topLeft, size};
}

}  // namespace

HelpTipWindow::HelpTipWindow() {
  setFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
           Qt::WindowTransparentForInput);
  // Creates the native window now, so winId returns the id that is registered below.
  create();
  windowID_ = static_cast<uint32_t>(winId());
  OwnWindowRegistry::shared().add(windowID_);
}

HelpTipWindow::~HelpTipWindow() {
  destroy();
  OwnWindowRegistry::shared().remove(windowID_);
}

void HelpTipWindow::showBeside(const QRectF& anchor, const QString& text, const QRect& screenArea) {
  text_ = text;
  const QFontMetrics metrics(tipFont());
  // The width is the text advance plus 2×(8+1), and the height is the line height plus 2×(4+1). An
  // advance of 80 and a height of 15 give 98×25.
  const QSize size(metrics.horizontalAdvance(text) + 2 * (paddingX + border), metrics.height() + 2 * (paddingY + border));
  setGeometry(placedFrame(size, anchor, screenArea));
  show();
  raise();
  update();
}

void HelpTipWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect frame(QPoint(0, 0), size());
  painter.fillRect(frame, borderColour);
  painter.fillRect(frame.adjusted(border, border, -border, -border), background);
  painter.setFont(tipFont());
  painter.setPen(Qt::white);
  painter.drawText(frame.adjusted(border + paddingX, border + paddingY, -border - paddingX, -border - paddingY),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_);
}
