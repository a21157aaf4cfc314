/*
 * Builds a native menu from entry maps given by QML each time it pops up, and reports the chosen
 * item's id. The menu exists only while shown. popup creates it and registers its native window;
 * aboutToHide leads to closed, which schedules its deletion; and its destruction unregisters the
 * window. isOpen follows whether the menu exists.
 */
#include "ui/controlbar/PullDownMenu.h"

#include "platform/display/OwnWindowRegistry.h"
#include "ui/SymbolIcon.h"

#include <QMenu>
#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace MenuEntry {

QVariantMap item(const QVariant& id, const QString& title, const QString& symbol, bool checked) {
  return {{u"kind"_s, u"item"_s}, {u"id"_s, id}, {u"title"_s, title}, {u"symbol"_s, symbol}, {u"checked"_s, checked}};
}

QVariantMap separator() { return {{u"kind"_s, u"separator"_s}}; }

QVariantMap header(const QString& title) { return {{u"kind"_s, u"header"_s}, {u"title"_s, title}}; }

}  // namespace MenuEntry

namespace {

// The menus are drawn light or dark by the desktop's style: their symbols
// take its text colour.
QColor menuTextColour(const QMenu& menu) { return menu.palette().color(QPalette::WindowText); }

}  // namespace

PullDownMenu::PullDownMenu(QObject* parent) : QObject(parent) {}

PullDownMenu::~PullDownMenu() { delete menu_; }

void PullDownMenu::setEntries(const QVariantList& entries) {
  entries_ = entries;
  emit entriesChanged();
}

void PullDownMenu::popup(QQuickItem* anchor) {
  // A second popup while the menu is shown is ignored, so at most one menu exists at a time.
  if (!anchor || menu_) return;
  buildMenu();
  // The native window exists from here on and is ours until the menu goes.
  const auto windowID = static_cast<uint32_t>(menu_->winId());
  OwnWindowRegistry::shared().add(windowID);
  connect(menu_, &QObject::destroyed, [windowID] { OwnWindowRegistry::shared().remove(windowID); });
  connect(menu_, &QMenu::aboutToHide, this, &PullDownMenu::closed);
  emit isOpenChanged();
  // Anchors at the item's bottom-left corner: for an item 30 high, the menu's top-left point is 30
  // pixels below the item's own.
  menu_->popup(anchor->mapToGlobal(QPointF(0, anchor->height())).toPoint());
}

void PullDownMenu::buildMenu() {
  menu_ = new QMenu();
  const QColor symbolColour = menuTextColour(*menu_);
  // Any kind other than separator or header, including a missing one, is built as a choosable
  // item.
  for (const QVariant& value : std::as_const(entries_)) {
    const QVariantMap entry = value.toMap();
    const QString kind = entry.value(u"kind"_s).toString();
    if (kind == u"separator"_s) {
      menu_->addSeparator();
      continue;
    }
    QAction* action = menu_->addAction(entry.value(u"title"_s).toString());
    if (kind == u"header"_s) {
      action->setEnabled(false);
      continue;
    }
    const QString symbol = entry.value(u"symbol"_s).toString();
    if (!symbol.isEmpty()) action->setIcon(symbolIcon(symbol, symbolColour));
    // Only checked entries become checkable; unchecked items show no check mark at all.
    if (entry.value(u"checked"_s).toBool()) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    const QVariant id = entry.value(u"id"_s);
    // The id is captured by value, so later changes to the entries do not alter what an open menu
    // reports.
    connect(action, &QAction::triggered, this, [this, id] { emit chosen(id); });
  }
}

void PullDownMenu::closed() {
  // Deleted later: the menu is still delivering the chosen action.
  menu_->deleteLater();
  menu_ = nullptr;
  emit isOpenChanged();
}
