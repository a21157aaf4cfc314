#pragma once

#include <QObject>

// Whether a compositing manager runs, so that translucent windows blend with
// what lies below them. Without one, transparent pixels of a window show as
// black, and windows must paint opaque backgrounds to stay legible.
class CompositingWatch : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  virtual bool isActive() const = 0;

 signals:
  // A compositing manager has started or stopped.
  void activeChanged(bool active);
};
