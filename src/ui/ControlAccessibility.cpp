#include "ui/ControlAccessibility.h"

#include "ui/ValueChangeReporter.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>

namespace {

// While set, the factory stands aside so that Qt Quick's own interface is made.
bool makingStockInterface = false;

bool hasRange(const QObject* control) {
  const QMetaObject* type = control->metaObject();
  return type->indexOfProperty("value") >= 0 && type->indexOfProperty("from") >= 0 &&
         type->indexOfProperty("to") >= 0;
}

// What a user clicks: a button of any kind (a switch, a check box, a chip, a
// tab) and a picker, whose click opens its list.
bool hasClick(const QQuickItem* control) {
  return control->inherits("QQuickAbstractButton") || control->inherits("QQuickComboBox");
}

// A switch or a check box: a click turns it over, where a tab or one choice
// among several stays chosen.
bool turnsOver(const QQuickItem* control) {
  return control->inherits("QQuickAbstractButton") && control->property("checkable").toBool() &&
         !control->property("autoExclusive").toBool();
}

// A left click in the middle of the control, given to the control itself:
// the press and the release its own handlers take from a user's click, with
// nothing drawn over it or scrolled away in between.
void click(QQuickItem* control) {
  const QPointF middle(control->width() / 2, control->height() / 2);
  const QPointF scene = control->mapToScene(middle);
  const QPointF screen = control->mapToGlobal(middle);
  const QPointer<QQuickItem> target(control);
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    if (!target) return;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, middle, scene, screen, Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
  }
}

// The click, once the assistive tool has had its answer: a click may open a
// modal dialog (a file chooser, the quit question), whose own event loop
// would hold the answer, and the tool with it, until the dialog closed. A
// control hidden by then takes no click, as from a user; one disabled by
// then lets Qt Quick's own event handling refuse it.
void clickAfterAnswering(QQuickItem* control) {
  QMetaObject::invokeMethod(
      control,
      [target = QPointer<QQuickItem>(control)] {
        if (target && target->isVisible()) click(target);
      },
      Qt::QueuedConnection);
}

// A slider, which its arrow keys step.
bool steps(const QQuickItem* control) { return control->inherits("QQuickSlider"); }

// The arrow key that steps the slider up or down: the way its value grows
// along it.
Qt::Key stepKey(const QQuickItem* slider, bool up) {
  if (!slider->property("horizontal").toBool()) return up ? Qt::Key_Up : Qt::Key_Down;
  return up != slider->property("mirrored").toBool() ? Qt::Key_Right : Qt::Key_Left;
}

// A press and release of the key, given to the control itself as to the one
// that has the keyboard.
void typeKey(QQuickItem* control, Qt::Key key) {
  const QPointer<QQuickItem> target(control);
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    if (!target) return;
    QKeyEvent event(type, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
  }
}

// Qt Quick's interface of the control with the state, value and actions it
// leaves out. Its own "Press" of a control does nothing (its "Toggle" of a
// switch sets the property without the switch's signals) while reporting
// success, and its "Increase" of a slider sets no value or one without the
// slider's `moved`; here Press, and Toggle of what a click turns over, click
// it, and a slider's Increase and Decrease are its arrow keys.
// The stock interface stays registered beside this one and goes with it.
class ControlAccessible : public QAccessibleInterface,
                          public QAccessibleValueInterface,
                          public QAccessibleActionInterface {
 public:
  ControlAccessible(QQuickItem* control, QAccessibleInterface* stock)
      : control_(control), stock_(stock), stockId_(QAccessible::uniqueId(stock)) {
    QObject::connect(control, &QQuickItem::enabledChanged, control, [control] {
      QAccessible::State changed;
      changed.disabled = true;
      QAccessibleStateChangeEvent event(control, changed);
      QAccessible::updateAccessibility(&event);
    });
    if (hasRange(control)) new ValueChangeReporter(control);
  }
  ~ControlAccessible() override { QAccessible::deleteAccessibleInterface(stockId_); }

  bool isValid() const override { return !control_.isNull() && stock_->isValid(); }
  QObject* object() const override { return control_; }
  QWindow* window() const override { return stock_->window(); }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    return stock_->relations(match);
  }
  QAccessibleInterface* focusChild() const override { return stock_->focusChild(); }
  QAccessibleInterface* childAt(int x, int y) const override { return stock_->childAt(x, y); }
  QAccessibleInterface* parent() const override { return stock_->parent(); }
  QAccessibleInterface* child(int index) const override { return stock_->child(index); }
  int childCount() const override { return stock_->childCount(); }
  int indexOfChild(const QAccessibleInterface* child) const override { return stock_->indexOfChild(child); }
  QString text(QAccessible::Text kind) const override {
    const QString text = stock_->text(kind);
    if (kind != QAccessible::Name || !text.isEmpty() || !control_) return text;
    // Unnamed: the words it shows, as Qt Quick names a control that was made
    // while assistive tools were already running.
    const QAccessible::Role shownRole = role();
    const char* shown = shownRole == QAccessible::EditableText ? "placeholderText"
                        : shownRole == QAccessible::ComboBox   ? "displayText"
                                                               : "text";
    const QString words = control_->property(shown).toString();
    // A field that is part of another control (a picker's) goes by its name.
    QAccessibleInterface* owner = words.isEmpty() && shownRole == QAccessible::EditableText ? parent() : nullptr;
    return owner ? owner->text(QAccessible::Name) : words;
  }
  void setText(QAccessible::Text kind, const QString& text) override { stock_->setText(kind, text); }
  QRect rect() const override { return stock_->rect(); }
  QAccessible::Role role() const override { return stock_->role(); }
  QAccessible::State state() const override {
    QAccessible::State state = stock_->state();
    if (control_ && !control_->isEnabled()) {
      state.disabled = true;
      state.focusable = false;
    }
    return state;
  }
  QColor foregroundColor() const override { return stock_->foregroundColor(); }
  QColor backgroundColor() const override { return stock_->backgroundColor(); }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface && control_ && hasRange(control_))
      return static_cast<QAccessibleValueInterface*>(this);
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return stock_->interface_cast(type);
  }

  // A control disabled or not shown takes no action, as it takes no click;
  // the others keep Qt Quick's (focus, the steps of a value) beside it.
  QStringList actionNames() const override {
    if (!control_ || !control_->isEnabled() || !control_->isVisible()) return {};
    QStringList names;
    if (hasClick(control_)) names << pressAction();
    if (turnsOver(control_)) names << toggleAction();
    for (const QString& name : stockActions() ? stockActions()->actionNames() : QStringList())
      if (name != pressAction() && name != toggleAction() && !names.contains(name)) names << name;
    return names;
  }
  void doAction(const QString& name) override {
    if (!actionNames().contains(name)) return;
    const bool step = name == increaseAction() || name == decreaseAction();
    if (name == pressAction() || name == toggleAction())
      clickAfterAnswering(control_);
    else if (step && steps(control_))
      typeKey(control_, stepKey(control_, name == increaseAction()));
    else
      stockActions()->doAction(name);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  QVariant currentValue() const override { return control_ ? control_->property("value") : QVariant(); }
  void setCurrentValue(const QVariant& value) override {
    if (control_) control_->setProperty("value", value);
  }
  QVariant maximumValue() const override { return control_ ? control_->property("to") : QVariant(); }
  QVariant minimumValue() const override { return control_ ? control_->property("from") : QVariant(); }
  QVariant minimumStepSize() const override {
    return control_ ? control_->property("stepSize") : QVariant();
  }

 private:
  QAccessibleActionInterface* stockActions() const {
    return static_cast<QAccessibleActionInterface*>(stock_->interface_cast(QAccessible::ActionInterface));
  }

  QPointer<QQuickItem> control_;
  QAccessibleInterface* stock_;
  QAccessible::Id stockId_;
};

// Asked for each class of the object, most derived first: answers at the
// first, before Qt Quick's factory is asked for QQuickItem, for a control (a
// text field or area too) or an item of ours that holds a value within a range.
QAccessibleInterface* controlFactory(const QString& className, QObject* object) {
  if (makingStockInterface || className != QLatin1String(object->metaObject()->className())) return nullptr;
  auto* item = qobject_cast<QQuickItem*>(object);
  const bool isControl = item && (item->inherits("QQuickControl") || item->inherits("QQuickTextField") ||
                                  item->inherits("QQuickTextArea"));
  if (!item || !(isControl || hasRange(item))) return nullptr;
  makingStockInterface = true;
  QAccessibleInterface* stock = QAccessible::queryAccessibleInterface(item);
  makingStockInterface = false;
  return stock ? new ControlAccessible(item, stock) : nullptr;
}

}  // namespace

void installControlAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(controlFactory);
    return true;
  }();
  (void)installed;
}
