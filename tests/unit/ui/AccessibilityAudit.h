#pragma once

// What a screen reader finds in a window: the accessible tree walked from
// the window down, checked against what the window draws.
#include <QAccessible>
#include <QStringList>

class QQuickWindow;

namespace AccessibilityAudit {

// Each fault an assistive tool would trip on, one line each: a control
// without a name, a text on screen that the tree does not carry, a control
// drawn disabled but reported enabled, a progress bar or slider without a
// value within its range.
QStringList faults(QQuickWindow* window);

// The shown interfaces of the window's tree, depth first, as a screen
// reader walks it.
QList<QAccessibleInterface*> shown(QQuickWindow* window);

// The shown interfaces of the window's tree with this role, in tree order.
QList<QAccessibleInterface*> withRole(QQuickWindow* window, QAccessible::Role role);

// The shown interface named `name`, or null.
QAccessibleInterface* named(QQuickWindow* window, const QString& name);

}  // namespace AccessibilityAudit
