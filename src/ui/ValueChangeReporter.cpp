/*
 * Raises an accessibility value-change event each time an item's value property changes.
 */
#include "ui/ValueChangeReporter.h"

#include <QAccessible>
#include <QMetaMethod>
#include <QQuickItem>

ValueChangeReporter::ValueChangeReporter(QQuickItem* item) : QObject(item), item_(item) {
  const QMetaObject* type = item->metaObject();
  // The item's type is known only at run time, so the notify signal of "value" is found by name.
  const QMetaMethod changed = type->property(type->indexOfProperty("value")).notifySignal();
  connect(item, changed, this, metaObject()->method(metaObject()->indexOfSlot("report()")));
}

void ValueChangeReporter::report() {
  // The event carries the value read at the moment of the change.
  QAccessibleValueChangeEvent event(item_, item_->property("value"));
  QAccessible::updateAccessibility(&event);
}
