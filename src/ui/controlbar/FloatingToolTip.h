#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class HelpTipWindow;

// The hover help of the floating panels, shown as a window of its own next to
// the hovered control, so it can reach beyond the small window of the bar
// (Qt Quick's own tooltips are clipped to their window). One per QML engine;
// its window is registered as ours, so recordings leave it out.
class FloatingToolTip : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString text READ text NOTIFY shownChanged)
  Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)

 public:
  explicit FloatingToolTip(QObject* parent = nullptr);
  ~FloatingToolTip() override;

  QString text() const;
  bool isShown() const;
  // The tip's window frame in global coordinates, for tests.
  QRect frame() const;

  // Shows `text` below the anchor (above it when the screen ends there),
  // kept on the anchor's screen. An empty text hides the tip.
  Q_INVOKABLE void show(QQuickItem* anchor, const QString& text);
  // Hides the tip if it belongs to this anchor.
  Q_INVOKABLE void hide(QQuickItem* anchor);

 signals:
  void shownChanged();

 private:
  std::unique_ptr<HelpTipWindow> window_;
  QPointer<QQuickItem> anchor_;
};
