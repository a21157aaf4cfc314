#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The entries of a pull-down menu, as the views' adaptors describe them:
// maps with a kind ("item", "separator" or "header"), and for items an id,
// a title, a leading symbol (may be empty) and a check mark.
namespace MenuEntry {

QVariantMap item(const QVariant& id, const QString& title, const QString& symbol, bool checked = false);
QVariantMap separator();
// A caption over the entries that follow; not choosable.
QVariantMap header(const QString& title);

}  // namespace MenuEntry

// A pull-down menu shown as a window of its own below its anchor, so it can
// reach beyond the small window of the bar (Qt Quick's own popups are clipped
// to their window). Its window is registered as ours while it is shown, so
// recordings leave it out. Needs a widgets application.
class PullDownMenu : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList entries READ entries WRITE setEntries NOTIFY entriesChanged)
  Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)

 public:
  explicit PullDownMenu(QObject* parent = nullptr);
  ~PullDownMenu() override;

  const QVariantList& entries() const { return entries_; }
  void setEntries(const QVariantList& entries);
  bool isOpen() const { return menu_ != nullptr; }
  // The menu while it is open, for tests.
  QMenu* openMenu() const { return menu_; }

  // Builds the menu from the entries as they are now and shows it below the
  // anchor's bottom-left corner.
  Q_INVOKABLE void popup(QQuickItem* anchor);

 signals:
  void entriesChanged();
  void isOpenChanged();
  // The id of the chosen item.
  void chosen(const QVariant& id);

 private:
  void buildMenu();
  void closed();

  QVariantList entries_;
  QPointer<QMenu> menu_;
};
