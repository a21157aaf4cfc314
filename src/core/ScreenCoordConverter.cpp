#include "core/ScreenCoordConverter.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace ScreenCoordConverter {
namespace {

std::vector<Screen> applicationScreens() {
  std::vector<Screen> screens;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return screens;
  const QScreen* primary = QGuiApplication::primaryScreen();
  for (const QScreen* screen : QGuiApplication::screens()) {
    screens.push_back({QRectF(screen->geometry()), screen == primary});
  }
  return screens;
}

std::mutex sourceLock;
ScreenSource& source() {
  static ScreenSource current = applicationScreens;
  return current;
}

QRectF flipped(const QRectF& rect) {
  const double h = primaryScreenHeight();
  return {rect.x(), h - rect.y() - rect.height(), rect.width(), rect.height()};
}

}  // namespace

void setScreenSource(ScreenSource newSource) {
  std::lock_guard lock(sourceLock);
  source() = newSource ? std::move(newSource) : applicationScreens;
}

double primaryScreenHeight() {
  std::vector<Screen> screens;
  {
    std::lock_guard lock(sourceLock);
    screens = source()();
  }
  if (screens.empty()) return 1080.0;
  auto first = std::find_if(screens.begin(), screens.end(),
                            [](const Screen& s) { return s.frame.topLeft() == QPointF(0, 0); });
  if (first == screens.end())
    first = std::find_if(screens.begin(), screens.end(), [](const Screen& s) { return s.isPrimary; });
  if (first == screens.end()) first = screens.begin();
  return first->frame.height();
}

QRectF appKitToQuartz(const QRectF& rect) { return flipped(rect); }
QRectF quartzToAppKit(const QRectF& rect) { return flipped(rect); }

int makeEvenDimension(double value, int minimum) {
  const long long rounded = std::llround(value);
  const long long atLeast = std::max(rounded, static_cast<long long>(minimum));
  return static_cast<int>(atLeast & ~1LL);
}

QRectF roundedAtLowerLeft(const QRectF& rect) {
  const double height = std::round(rect.height());
  return {std::round(rect.x()), std::round(rect.y() + rect.height()) - height, std::round(rect.width()), height};
}

}  // namespace ScreenCoordConverter
