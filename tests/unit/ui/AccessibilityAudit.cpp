/*
 * Audits what a screen reader can find in a Qt Quick window by walking its accessible tree from
 * the window down. faults makes one walk that gathers every name, description, value and text the
 * tree says, while flagging unnamed controls, items drawn disabled but reported enabled, and value
 * roles lacking a number within range. It then walks the visible item tree and reports any worded
 * text that none of the gathered lines holds as whole words. shown, withRole and named reuse the
 * same walk, which turns accessibility on before each pass.
 */
#include "AccessibilityAudit.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <functional>

namespace AccessibilityAudit {
namespace {

// Roles a user acts on: each needs a name to be found by.
bool isControl(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Link:
    case QAccessible::Dial:
    case QAccessible::ProgressBar:
      return true;
    default:
      return false;
  }
}

// These are the roles checked for a numeric current value lying between a minimum and a maximum.
bool hasValue(QAccessible::Role role) {
  return role == QAccessible::ProgressBar || role == QAccessible::Slider || role == QAccessible::SpinBox;
}

// The shown part of the tree, depth first; `visit` sees each interface.
void walk(QAccessibleInterface* node, const std::function<void(QAccessibleInterface*)>& visit) {
  // An invisible node is skipped along with its whole subtree.
  if (!node || !node->isValid() || node->state().invisible) return;
  visit(node);
  for (int index = 0; index < node->childCount(); ++index) walk(node->child(index), visit);
}

void walkWindow(QQuickWindow* window, const std::function<void(QAccessibleInterface*)>& visit) {
  // The tree a screen reader sees: controls take part once tools are active.
  QAccessible::setActive(true);
  walk(QAccessible::queryAccessibleInterface(window), visit);
}

QString describe(QAccessibleInterface* node) {
  const QObject* object = node->object();
  const QString name = object ? object->objectName() : QString();
  // The role is printed in hexadecimal, followed by the object's name and class, or "no object".
  return QStringLiteral("%1 (role 0x%2, object \"%3\", %4)")
      .arg(node->text(QAccessible::Name))
      .arg(static_cast<int>(node->role()), 0, 16)
      .arg(name, object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("no object"));
}

// Says something in words: a bullet or an icon's glyph alone does not.
bool hasWords(const QString& text) {
  for (const QChar character : text)
    if (character.isLetterOrNumber()) return true;
  return false;
}

double shownOpacity(const QQuickItem* item) {
  double opacity = 1;
  // Opacities multiply up the parents, so a 0.05 text inside a 0.1 item shows at 0.005.
  for (; item; item = item->parentItem()) opacity *= item->opacity();
  return opacity;
}

// Every visible text item with words in it.
void collectTexts(QQuickItem* item, QList<QQuickItem*>& texts) {
  // Hidden or fully transparent items prune their subtree; partly faded ones are judged later by
  // their combined opacity.
  if (!item->isVisible() || qFuzzyIsNull(item->opacity())) return;
  if (item->inherits("QQuickText") && hasWords(item->property("text").toString())) texts.append(item);
  for (QQuickItem* child : item->childItems()) collectTexts(child, texts);
}

// Whether `text` stands in `line` as a whole run of its words, never as a
// part of a word: "On" is not said by "Open…".
bool holdsWords(const QString& line, const QString& text) {
  // An empty text counts as held by any line.
  if (text.isEmpty()) return true;
  const bool opensOnWord = text.front().isLetterOrNumber();
  const bool closesOnWord = text.back().isLetterOrNumber();
  // Each search resumes one character past the last match, so overlapping matches are tried too.
  for (qsizetype at = line.indexOf(text); at >= 0; at = line.indexOf(text, at + 1)) {
    const qsizetype end = at + text.size();
    // The boundary check applies only where the text itself starts or ends with a letter or digit.
    // "On" in "Open…" fails because "e" follows it, while "to record" in "Ready to record" passes.
    const bool startsAWord = !opensOnWord || at == 0 || !line.at(at - 1).isLetterOrNumber();
    const bool endsAWord = !closesOnWord || end == line.size() || !line.at(end).isLetterOrNumber();
    if (startsAWord && endsAWord) return true;
  }
  return false;
}

bool carries(const QStringList& said, const QString& text) {
  // Both sides are simplified, so a line break in a drawn text matches a single space in the tree.
  const QString wanted = text.simplified();
  for (const QString& line : said)
    if (holdsWords(line.simplified(), wanted)) return true;
  return false;
}

}  // namespace

QStringList faults(QQuickWindow* window) {
  QStringList found;
  QStringList said;
  walkWindow(window, [&](QAccessibleInterface* node) {
    const QAccessible::Role role = node->role();
    const QString name = node->text(QAccessible::Name);
    // Every shown node adds to what is said, not only controls, so a text carried by a button's
    // name counts.
    said << name << node->text(QAccessible::Description) << node->text(QAccessible::Value);
    if (QAccessibleTextInterface* text = node->textInterface()) said << text->text(0, text->characterCount());
    if (isControl(role) && name.trimmed().isEmpty()) found << QStringLiteral("unnamed: ") + describe(node);
    auto* item = qobject_cast<QQuickItem*>(node->object());
    // Only nodes backed by a Qt Quick item are checked, comparing the item's enabled flag with the
    // reported state.
    if (item && !item->isEnabled() && !node->state().disabled)
      found << QStringLiteral("drawn disabled, reported enabled: ") + describe(node);
    if (hasValue(role)) {
      QAccessibleValueInterface* value = node->valueInterface();
      bool isNumber = false;
      bool hasMinimum = false;
      bool hasMaximum = false;
      // Without a value interface all three flags stay false, so the node is reported.
      const double current = value ? value->currentValue().toDouble(&isNumber) : 0;
      const double minimum = value ? value->minimumValue().toDouble(&hasMinimum) : 0;
      const double maximum = value ? value->maximumValue().toDouble(&hasMaximum) : 0;
      if (!isNumber || !hasMinimum || !hasMaximum || current < minimum || current > maximum)
        found << QStringLiteral("no value within its range: ") + describe(node);
    }
  });
  QList<QQuickItem*> texts;
  collectTexts(window->contentItem(), texts);
  for (QQuickItem* text : texts) {
    // Texts whose combined opacity is 0.01 or less are treated as not shown.
    if (shownOpacity(text) <= 0.01) continue;
    const QString shown = text->property("text").toString();
    if (!carries(said, shown))
      found << QStringLiteral("text not in the tree: \"%1\" (object \"%2\")").arg(shown, text->objectName());
  }
  return found;
}

QList<QAccessibleInterface*> shown(QQuickWindow* window) {
  QList<QAccessibleInterface*> found;
  walkWindow(window, [&](QAccessibleInterface* node) { found << node; });
  return found;
}

QList<QAccessibleInterface*> withRole(QQuickWindow* window, QAccessible::Role role) {
  QList<QAccessibleInterface*> found;
  walkWindow(window, [&](QAccessibleInterface* node) {
    if (node->role() == role) found << node;
  });
  return found;
}

QAccessibleInterface* named(QQuickWindow* window, const QString& name) {
  QAccessibleInterface* found = nullptr;
  walkWindow(window, [&](QAccessibleInterface* node) {
    // The first match in depth-first order is kept, and later nodes with the same name are
    // ignored.
    if (!found && node->text(QAccessible::Name) == name) found = node;
  });
  return found;
}

}  // namespace AccessibilityAudit
