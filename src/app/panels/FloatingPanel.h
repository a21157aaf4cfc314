#pragma once

#include <QPointF>
#include <QQuickView>
#include <QRectF>
#include <QSizeF>
#include <QUrl>
#include <QVariantMap>

#include <optional>

class CompositingWatch;
class PanelStack;

// The frameless panel of every floating surface (control bar, status badge,
// quick-preview toast): above normal windows at the floating panel level, on
// every workspace, never taking the keyboard from the application the user
// works in, and the first click on it acts at once. Hosts one QML root.
//
// Its frame is in root coordinates. Where a compositing manager runs the
// panel is clear and only its content is seen; where none runs it paints an opaque
// dark background, since clear pixels would show black. QML reads the state
// as `Window.window.translucent` to choose its own fills.
class FloatingPanel : public QQuickView {
  Q_OBJECT
  Q_PROPERTY(bool translucent READ isTranslucent NOTIFY translucentChanged)

 public:
  // The background of a panel without compositing: the dark of the panels'
  // glass, opaque.
  static const QColor opaqueBackground;

  // `movable`: the panel can be dragged by any part of it that no control
  // takes the press for.
  FloatingPanel(QQmlEngine& engine, CompositingWatch& compositing, PanelStack& stack, const QRectF& contentRect,
                   bool movable);
  ~FloatingPanel() override;

  // Replaces the hosted QML root; `initialProperties` are set on it before
  // it is completed (the views' `vm`).
  void setContent(const QUrl& source, const QVariantMap& initialProperties);
  // The size the hosted root asks for (its implicit size).
  QSizeF fittingSize() const;

  QRectF frame() const;
  void setFrame(const QRectF& frame);
  // Clicks pass through the panel to whatever lies below.
  void setIgnoresMouseEvents(bool ignores);

  // Shows the panel above the others without activating the program.
  void orderFrontRegardless();
  void orderOut();

  bool isTranslucent() const { return translucent_; }

 signals:
  void translucentChanged();
  // The panel's frame has moved, by the user or by the program.
  void moved();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void applyTranslucency(bool translucent);

  PanelStack& stack_;
  const bool movable_;
  bool translucent_ = false;
  // While the background is dragged: the press point relative to the panel.
  std::optional<QPointF> dragOffset_;
};
