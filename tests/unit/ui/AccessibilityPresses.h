#pragma once

// Every control of a window pressed as a screen reader or voice control
// presses it: through the actions of its accessible interface.
#include <QString>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

namespace AccessibilityPresses {

// Presses each shown control of the window once, again and again until no
// control met on the way (a new tab's, an opened drawer's) is left, and says
// one line for each fault: a control that takes a click but offers no
// "Press" (a button of any kind, a picker), an action offered by a control
// that takes no click or is disabled, a "Press" or "Toggle" that did not act
// as a click does (a button not clicked, a switch not turned over, a
// picker's list not opened), a "Press" or "Toggle" that acted before its
// caller had the answer (a dialog it opens would hold an assistive tool
// until the dialog closed), and a slider's "Increase" or "Decrease" that did
// not step it as its arrow keys do.
QStringList faults(QQuickWindow* window);

// The control's action named `action` ("Press", "Increase"...) done through
// its accessible interface; false when it offers none.
bool act(QQuickItem* control, const QString& action);

}  // namespace AccessibilityPresses
