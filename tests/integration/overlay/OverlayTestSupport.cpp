/*
 * Helpers for overlay tests on a real X display: choosing the xcb platform, driving xdotool,
 * grabbing the root window, and a full-screen single-colour window that records mouse presses.
 */
#include "OverlayTestSupport.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QScreen>

bool useTestDisplay() {
  // Forces xcb only when DISPLAY is set; it always returns true so it can initialise a
  // namespace-scope constant before main runs.
  if (!qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
  return true;
}

// True only when xdotool ran and exited with status 0; a failure to start or a crash counts as
// false.
bool xdotool(const QStringList& arguments) { return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0; }

QImage screenPixels() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

ClickTargetWindow::ClickTargetWindow(QColor colour) : colour_(colour) {
  setFlags(Qt::FramelessWindowHint);
  setGeometry(QGuiApplication::primaryScreen()->geometry());
}

// Paints the whole window, so every pixel not covered by another window reads back as this colour.
void ClickTargetWindow::paintEvent(QPaintEvent*) { QPainter(this).fillRect(QRect(QPoint(0, 0), size()), colour_); }

void ClickTargetWindow::mousePressEvent(QMouseEvent* event) {
  ++clicks;
  // Global coordinates, so the value compares directly with the root positions given to xdotool.
  lastClick = event->globalPosition().toPoint();
}
