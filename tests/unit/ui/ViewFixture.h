#pragma once

// One view of the views' module loaded with the model over fakes, in a
// window of the view's own size on the offscreen platform; clicks go through
// the window like a user's.
#include "IsolatedEnvironment.h"
#include "model/ModelHarness.h"
#include "ui/UiModule.h"

#include <QAccessible>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gmock/gmock.h>

#include <memory>

class ViewFixture : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    initializeUiModule();
    beforeModel();
    model = &harness.build();
    ModelHarness::spin();
  }
  void TearDown() override {
    view.reset();
    // A Repeater's items go later: let them go before any animation of
    // theirs runs again, and before the model they read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    IsolatedEnvironment::TearDown();
  }

  // Settings and fakes the model should start with.
  virtual void beforeModel() {}

  // Loads `file` of the module with the model as its `vm` and shows it;
  // a test goes on only when it loaded (ASSERT_NO_FATAL_FAILURE).
  // `properties` add to or replace the view's initial properties.
  void load(const QString& file, const QVariantMap& properties = {}) {
    show(QUrl(QStringLiteral("qrc:/Brivora/Ui/") + file), properties);
  }

  // Loads a view written by the test (importing the module), given `vm` too.
  void loadInline(const QByteArray& qml, const QVariantMap& properties = {}) {
    const QString path = root() + QStringLiteral("/InlineView.qml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(qml);
    file.close();
    show(QUrl::fromLocalFile(path), properties);
  }

  QQuickItem* rootItem() const { return view->rootObject(); }
  // Searched through the visual tree: a Repeater's items are not QObject
  // children of the item they are shown in.
  QQuickItem* item(const char* objectName, QQuickItem* within = nullptr) const {
    const QList<QQuickItem*> found = items(objectName, within);
    return found.isEmpty() ? nullptr : found.first();
  }
  QList<QQuickItem*> items(const char* objectName, QQuickItem* within = nullptr) const {
    QList<QQuickItem*> found;
    collect(within ? within : rootItem(), QString::fromLatin1(objectName), found);
    return found;
  }
  bool shown(const char* objectName) const {
    QQuickItem* found = item(objectName);
    return found && found->isVisible();
  }
  // The text of the Text named `textName` within the item named `itemName`.
  QString text(const char* itemName, const char* textName) const {
    QQuickItem* found = item(itemName);
    QQuickItem* label = found ? item(textName, found) : nullptr;
    return label ? label->property("text").toString() : QStringLiteral("<missing>");
  }
  // What screen readers and UI automation call the item.
  static QString accessibleName(QQuickItem* found) {
    QAccessibleInterface* accessible = found ? QAccessible::queryAccessibleInterface(found) : nullptr;
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<missing>");
  }
  QString help(const char* objectName) const {
    QQuickItem* found = item(objectName);
    return found ? found->property("helpText").toString() : QStringLiteral("<missing>");
  }
  static QColor colour(const QQuickItem* found, const char* property = "color") {
    return found ? found->property(property).value<QColor>() : QColor();
  }
  // A left click in the middle of the item, through the window.
  void click(const char* objectName) {
    QQuickItem* target = item(objectName);
    ASSERT_NE(target, nullptr) << objectName;
    ASSERT_TRUE(target->isVisible()) << objectName;
    const QPointF centre = target->mapToScene({target->width() / 2, target->height() / 2});
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre.toPoint());
  }
  // The point at `fraction` of the item's width, halfway down, in the window.
  static QPoint pointIn(const QQuickItem* target, double fraction = 0.5) {
    return target->mapToScene({target->width() * fraction, target->height() / 2}).toPoint();
  }
  // A left click on an item found otherwise (one of a Repeater's, say).
  void click(QQuickItem* target, double fraction = 0.5) {
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->isVisible()) << target->objectName().toStdString();
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, pointIn(target, fraction));
  }
  // Lets bindings and the window follow a model change.
  static void settle() { ModelHarness::spin(20); }

  // The share of the rendered window's pixels that are pure black.
  double blackShare() {
    const QImage image = view->grabWindow();
    if (image.isNull() || image.width() == 0 || image.height() == 0) return 1;
    qsizetype black = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xffffff) == 0) ++black;
    return static_cast<double>(black) / (static_cast<double>(image.width()) * image.height());
  }

  ModelHarness harness;
  AppViewModel* model = nullptr;
  std::unique_ptr<QQuickView> view;

 private:
  static void collect(QQuickItem* parent, const QString& objectName, QList<QQuickItem*>& found) {
    for (QQuickItem* child : parent->childItems()) {
      if (child->objectName() == objectName) found.append(child);
      collect(child, objectName, found);
    }
  }
  void show(const QUrl& source, const QVariantMap& properties) {
    view = std::make_unique<QQuickView>();
    // Where a file outside the module finds the module's own QML types.
    view->engine()->addImportPath(QStringLiteral("qrc:/"));
    view->setResizeMode(QQuickView::SizeViewToRootObject);
    QVariantMap initial{{QStringLiteral("vm"), QVariant::fromValue<QObject*>(model)}};
    initial.insert(properties);
    view->setInitialProperties(initial);
    view->setSource(source);
    ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  }
};

inline QColor rgba(double r, double g, double b, double a = 1) { return QColor::fromRgbF(r, g, b, a); }
inline QColor white(double a) { return rgba(1, 1, 1, a); }

// Colours compared in 8-bit channels, as they are drawn.
MATCHER_P(IsColour, expected, "") { return arg.rgba() == expected.rgba(); }
