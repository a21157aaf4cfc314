#pragma once

#include <QRasterWindow>
#include <QRect>
#include <QRectF>
#include <QString>

#include <cstdint>

// A control's help text in a small window of its own next to the control,
// so it can reach beyond the control's window (the floating panels are
// small). Opaque, so it reads the same with or without a compositing
// manager; it never takes the mouse or the focus, and it is registered as
// one of our windows, so recordings leave it out.
class HelpTipWindow final : public QRasterWindow {
  Q_OBJECT
 public:
  HelpTipWindow();
  ~HelpTipWindow() override;

  // Shows `text` below `anchor` (above it where the screen ends there), kept
  // within `screenArea`; both in global coordinates.
  void showBeside(const QRectF& anchor, const QString& text, const QRect& screenArea);
  const QString& text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  uint32_t windowID_ = 0;
};
