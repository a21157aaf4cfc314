#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRasterWindow>
#include <QStringList>

#include <chrono>

// Makes the test binary use the test display's X server rather than the
// offscreen platform; must run before the test main builds the application.
bool useTestDisplay();

// How long a wait for a window may take: only a broken one needs longer.
inline constexpr std::chrono::seconds windowLimit{10};

// Drives the X server's test pointer and keyboard (xdotool arguments).
bool xdotool(const QStringList& arguments);

// What the screen shows, read back from the root window.
QImage screenPixels();

// A plain full-screen window of one colour that counts the clicks it gets.
class ClickTargetWindow final : public QRasterWindow {
 public:
  explicit ClickTargetWindow(QColor colour);
  int clicks = 0;
  QPoint lastClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QColor colour_;
};
