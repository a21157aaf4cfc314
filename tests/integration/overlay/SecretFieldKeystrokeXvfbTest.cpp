// Keys typed into a password field of ours, seen by the real key monitor on
// the test display, never reach the keystroke display.
#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "OverlayTestSupport.h"
#include "core/SettingsStore.h"
#include "app/wiring/SystemOverlayServices.h"

#include "overlay/presentation/PresentationOverlayController.h"
#include "overlay/presentation/PresentationOverlayServices.h"
#include "platform/input/GlobalKeyMonitor.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

const bool onTestDisplay = useTestDisplay();

// The real monitor, counting what it hands over, so a test knows a key has
// been seen before it checks that nothing showed.
class CountingKeyMonitor final : public GlobalKeyMonitor {
 public:
  explicit CountingKeyMonitor(std::unique_ptr<GlobalKeyMonitor> real) : real_(std::move(real)) {}
  bool start(Handler onKeyDown) override {
    return real_->start([this, onKeyDown = std::move(onKeyDown)](const KeyDownEvent& event) {
      ++seen;
      onKeyDown(event);
    });
  }
  void stop() override { real_->stop(); }
  QString unavailableReason() const override { return real_->unavailableReason(); }
  QString charactersIgnoringModifiers(uint32_t xKeyCode) const override {
    return real_->charactersIgnoringModifiers(xKeyCode);
  }

  int seen = 0;

 private:
  std::unique_ptr<GlobalKeyMonitor> real_;
};

class SecretFieldKeystrokeXvfbTest : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    REQUIRE_TEST_SERVICE("xvfb");
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_s);
    PresentationOverlayServices services = systemPresentationOverlayServices(SettingsStore::shared());
    auto counting = std::make_unique<CountingKeyMonitor>(std::move(services.keyMonitor));
    keys = counting.get();
    services.keyMonitor = std::move(counting);
    overlay = std::make_unique<PresentationOverlayController>(std::move(services));
    overlay->setKeystrokeHUDEnabled(true);

    QQmlComponent component(&engine);
    component.setData("import QtQuick\n"
                      "Window { x: 100; y: 100; width: 300; height: 60; flags: Qt.FramelessWindowHint; visible: true\n"
                      "  color: \"white\"\n"
                      "  TextInput { objectName: \"field\"; anchors.fill: parent; focus: true;"
                      " echoMode: TextInput.Password }\n}\n",
                      QUrl(u"qrc:/SecretFieldWindow.qml"_s));
    window.reset(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    field = window->findChild<QQuickItem*>(u"field"_s);
    ASSERT_TRUE(field);
    ASSERT_TRUE(spinUntil([&] { return window->isExposed(); }, windowLimit));
    window->requestActivate();
    ASSERT_TRUE(spinUntil([&] { return QGuiApplication::focusObject() == field; }, windowLimit));
  }
  void TearDown() override {
    window.reset();
    overlay.reset();
    IsolatedEnvironment::TearDown();
  }

  // Types the key on the test keyboard and waits until the monitor has
  // handed it over.
  void type(const QString& key) {
    const int before = keys->seen;
    ASSERT_TRUE(xdotool({u"key"_s, key}));
    ASSERT_TRUE(spinUntil([&] { return keys->seen > before; }, windowLimit)) << key.toStdString();
  }

  CountingKeyMonitor* keys = nullptr;
  std::unique_ptr<PresentationOverlayController> overlay;
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
  QQuickItem* field = nullptr;
};

}  // namespace

TEST_F(SecretFieldKeystrokeXvfbTest, shortcutsTypedIntoOurPasswordFieldAreNotShown) {
  ASSERT_NO_FATAL_FAILURE(type(u"ctrl+v"_s));
  ASSERT_NO_FATAL_FAILURE(type(u"F5"_s));
  EXPECT_FALSE(overlay->scene().latestKeystrokeLabel);

  // The same field showing what is typed: its keys show again.
  field->setProperty("echoMode", 0);
  ASSERT_NO_FATAL_FAILURE(type(u"ctrl+v"_s));
  EXPECT_EQ(overlay->scene().latestKeystrokeLabel, u"Ctrl+V"_s);
}
