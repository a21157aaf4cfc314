#pragma once

#include <QObject>

class QQuickItem;

// Tells assistive tools each new value of the item it belongs to (an item
// with a `value` property and its notify signal).
class ValueChangeReporter : public QObject {
  Q_OBJECT
 public:
  explicit ValueChangeReporter(QQuickItem* item);

 private slots:
  void report();

 private:
  QQuickItem* item_;
};
