#include "AccessibilityPresses.h"

#include "AccessibilityAudit.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace AccessibilityPresses {
namespace {

// Far more presses than a window has controls: one that keeps making new
// controls to press is at fault.
constexpr int pressLimit = 400;

const QString pressName = QAccessibleActionInterface::pressAction();
const QString toggleName = QAccessibleActionInterface::toggleAction();
const QString increaseName = QAccessibleActionInterface::increaseAction();
const QString decreaseName = QAccessibleActionInterface::decreaseAction();

int depthOf(const QQuickItem* item) {
  int depth = 0;
  for (; item; item = item->parentItem()) ++depth;
  return depth;
}

QStringList actionsOf(QAccessibleInterface* node) {
  QAccessibleActionInterface* actions = node ? node->actionInterface() : nullptr;
  return actions ? actions->actionNames() : QStringList();
}

QString describe(QAccessibleInterface* node) {
  const QObject* object = node->object();
  return QStringLiteral("\"%1\" (object \"%2\", %3)")
      .arg(node->text(QAccessible::Name), object ? object->objectName() : QString(),
           object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("no object"));
}

// Where the item sits in the window: its kind, name and rank among its
// siblings, and its parent's.
QString place(const QQuickItem* item) {
  QString path;
  for (; item && item->parentItem(); item = item->parentItem())
    path.prepend(QStringLiteral("/%1:%2#%3")
                     .arg(QString::fromLatin1(item->metaObject()->className()), item->objectName())
                     .arg(item->parentItem()->childItems().indexOf(item)));
  return path;
}

// What a user clicks: a button of any kind (a switch, a check box, a chip, a
// tab, a choice in a list) and a picker.
bool takesClick(const QObject* object) {
  return object && (object->inherits("QQuickAbstractButton") || object->inherits("QQuickComboBox"));
}

// What a user steps with the arrow keys: a slider.
bool takesSteps(const QObject* object) { return object && object->inherits("QQuickSlider"); }

// The action that acts on the control as a user does, if it offers it.
bool offersItsAction(const QObject* control, const QStringList& offered) {
  return (takesClick(control) && offered.contains(pressName)) ||
         (takesSteps(control) && offered.contains(increaseName));
}

QStringList offerFaults(QAccessibleInterface* node) {
  const QStringList offered = actionsOf(node);
  const auto* item = qobject_cast<const QQuickItem*>(node->object());
  const bool enabled = !item || item->isEnabled();
  const bool clicks = takesClick(item) && enabled;
  QStringList found;
  if (clicks && !offered.contains(pressName))
    found << QStringLiteral("takes a click, offers no Press: ") + describe(node);
  if (!clicks && (offered.contains(pressName) || offered.contains(toggleName)))
    found << QStringLiteral("offers %1 without a click: ").arg(offered.join(u", ")) + describe(node);
  else if (!enabled && !offered.isEmpty())
    found << QStringLiteral("disabled, offers %1: ").arg(offered.join(u", ")) + describe(node);
  return found;
}

// Lets the views and the model follow what an action did.
void settle() { QTest::qWait(10); }

// A step of a slider, judged by what its arrow key does: it moves the value
// its way and says so, unless the value is at that end already.
QString stepFault(QQuickItem* slider, QAccessibleActionInterface* actions, const QString& action, const QString& who) {
  const bool up = action == increaseName;
  const double before = slider->property("value").toDouble();
  const double end = slider->property(up ? "to" : "from").toDouble();
  QSignalSpy moves(slider, SIGNAL(moved()));
  actions->doAction(action);
  const double after = slider->property("value").toDouble();
  const bool stepped = moves.count() == 1 && (up ? after > before : after < before);
  const bool stayedAtItsEnd = qFuzzyCompare(before, end) && moves.isEmpty() && qFuzzyCompare(after, before);
  return stepped || stayedAtItsEnd ? QString()
                                   : action + QStringLiteral(" did not step it as its arrow key does: ") + who;
}

// Asks for the action as the accessibility bus does, and lets the click it
// queued run. A fault when the click came before the answer: a dialog it
// opened would hold the caller until the dialog closed. `acted` says whether
// the control did anything yet.
QString answerThenClick(QAccessibleActionInterface* actions, const QString& action,
                        const std::function<bool()>& acted, const QString& who) {
  actions->doAction(action);
  const bool actedBeforeAnswering = acted();
  QCoreApplication::processEvents();
  return actedBeforeAnswering ? action + QStringLiteral(" acted before its caller had the answer: ") + who
                              : QString();
}

// One action of the control, judged by what a user's click or arrow key
// does to it: a picker opens its list (closed again here), a button says it
// was clicked, a switch or check box that it turned over, and a slider steps.
QString actFault(QQuickItem* control, const QString& action) {
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
  const QString who = describe(node);
  if (takesSteps(control)) return stepFault(control, node->actionInterface(), action, who);
  if (control->inherits("QQuickComboBox")) {
    const QPointer<QObject> list = control->property("popup").value<QObject*>();
    if (!list) return QStringLiteral("no list to open: ") + who;
    // Counted as it opens: another program's window that takes the
    // activation in the same pass of events closes it again.
    QSignalSpy showings(list, SIGNAL(aboutToShow()));
    const auto opened = [&] { return !showings.isEmpty(); };
    if (QString early = answerThenClick(node->actionInterface(), action, opened, who); !early.isEmpty()) return early;
    if (!opened()) return action + QStringLiteral(" did not open the list of ") + who;
    QMetaObject::invokeMethod(list, "close");
    const bool closed = QTest::qWaitFor([&] { return !list || !list->property("visible").toBool(); });
    return closed ? QString() : QStringLiteral("the list stays open after its close: ") + who;
  }
  const bool turnsOver = control->property("checkable").toBool() && !control->property("autoExclusive").toBool();
  QSignalSpy clicks(control, SIGNAL(clicked()));
  QSignalSpy toggles(control, SIGNAL(toggled()));
  const auto clicked = [&] { return !clicks.isEmpty() || !toggles.isEmpty(); };
  if (QString early = answerThenClick(node->actionInterface(), action, clicked, who); !early.isEmpty()) return early;
  if (clicks.count() != 1) return QStringLiteral("%1 clicked it %2 times: ").arg(action).arg(clicks.count()) + who;
  if (turnsOver && toggles.count() != 1) return action + QStringLiteral(" did not turn it over: ") + who;
  return {};
}

}  // namespace

QStringList faults(QQuickWindow* window) {
  QStringList found;
  const auto note = [&](const QStringList& lines) {
    for (const QString& line : lines)
      if (!found.contains(line)) found << line;
  };
  // Each control is pressed once: a control made again in its place (a
  // list's row after a change) counts as the same. What appeared later is
  // pressed first, and of what appeared together the one nested deepest
  // among the window's items first, so that the controls in a drawer or a tab are pressed before the
  // press of a button that takes them away (a tab above them, the drawer's
  // own close button beside the card that holds them).
  QSet<QString> pressed;
  QHash<QString, int> appearedAt;
  for (int presses = 0; presses < pressLimit; ++presses) {
    QQuickItem* next = nullptr;
    QString nextPlace;
    int nextDepth = 0;
    for (QAccessibleInterface* node : AccessibilityAudit::shown(window)) {
      note(offerFaults(node));
      auto* control = qobject_cast<QQuickItem*>(node->object());
      if (!control) continue;
      const QString here = place(control);
      if (!appearedAt.contains(here)) appearedAt.insert(here, presses);
      if (pressed.contains(here) || !offersItsAction(control, actionsOf(node))) continue;
      const int age = appearedAt.value(here);
      const int nextAge = appearedAt.value(nextPlace);
      const int depth = depthOf(control);
      if (!next || age > nextAge || (age == nextAge && depth > nextDepth)) {
        next = control;
        nextPlace = here;
        nextDepth = depth;
      }
    }
    if (!next) return found;
    pressed.insert(nextPlace);
    const QPointer<QQuickItem> control(next);
    const QStringList offered = actionsOf(QAccessible::queryAccessibleInterface(next));
    for (const QString& action : {pressName, toggleName, increaseName, decreaseName}) {
      if (!control || !offered.contains(action)) continue;
      const QString fault = actFault(control, action);
      if (!fault.isEmpty()) note({fault});
      settle();
    }
  }
  note({QStringLiteral("still new controls to press after %1 presses").arg(pressLimit)});
  return found;
}

bool act(QQuickItem* control, const QString& action) {
  QAccessible::setActive(true);
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
  if (!actionsOf(node).contains(action)) return false;
  node->actionInterface()->doAction(action);
  return true;
}

}  // namespace AccessibilityPresses
