/*
 * Checks that the overlay's keystroke display stays silent while one of the program's own windows
 * has a focused text field in a secret echo mode, shows keys for a normal field, and shows them
 * again once the secret field's window is gone. Each test builds the controller from the fakes
 * with the display turned on, then focusField compiles a small inline window and waits until its
 * field holds the application's focus. Keys go in through the fake key monitor, and the result is
 * read from the scene's latest label.
 */
#include "IsolatedEnvironment.h"
#include "OverlayFakes.h"

#include "overlay/presentation/PresentationOverlayController.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A shown window of ours with one focused text field in the echo mode given.
class SecretFieldKeystrokeTest : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    controller = std::make_unique<PresentationOverlayController>(fakes.services());
    controller->setKeystrokeHUDEnabled(true);
  }
  void TearDown() override {
    // The window is released before the controller, and both are released before the isolated
    // environment is torn down.
    window.reset();
    controller.reset();
    IsolatedEnvironment::TearDown();
  }

  // Shows the field and waits until it has the application's focus.
  void focusField(const QString& echoMode) {
    QQmlComponent component(&engine);
    // The echo mode name is pasted into the QML, so "Password" yields echoMode:
    // TextInput.Password.
    component.setData(u"import QtQuick\n"
                      "Window { width: 300; height: 60; visible: true\n"
                      "  TextInput { objectName: \"field\"; anchors.fill: parent; focus: true;"
                      " echoMode: TextInput."_s.toUtf8() +
                          echoMode.toUtf8() + " }\n}\n",
                      QUrl(u"qrc:/SecretFieldWindow.qml"_s));
    // The cast gives null if the root object is not a window, and the assertion then prints the
    // component's errors.
    window.reset(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    window->requestActivate();
    auto* field = window->findChild<QQuickItem*>(u"field"_s);
    ASSERT_TRUE(field);
    // Waits at most 200 passes of 10 ms each, about two seconds, before the assertion fails.
    for (int i = 0; i < 200 && QGuiApplication::focusObject() != field; ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_EQ(QGuiApplication::focusObject(), field);
  }

  void pressCommandC() { fakes.keyMonitor->deliver({8, ModifierFlag::command, u"c"_s}); }

  OverlayFakes fakes;
  std::unique_ptr<PresentationOverlayController> controller;
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
};

}  // namespace

TEST_F(SecretFieldKeystrokeTest, keysTypedIntoOurPasswordFieldAreNotShown) {
  // Each pass replaces the previous window with a fresh one in the next mode.
  for (const QString& mode : {u"Password"_s, u"PasswordEchoOnEdit"_s, u"NoEcho"_s}) {
    ASSERT_NO_FATAL_FAILURE(focusField(mode));
    pressCommandC();
    EXPECT_FALSE(controller->scene().latestKeystrokeLabel) << mode.toStdString();
    // A key with no modifiers must stay hidden too, not just the shortcut.
    fakes.keyMonitor->deliver({36, 0, QString()});  // Return
    EXPECT_FALSE(controller->scene().latestKeystrokeLabel) << mode.toStdString();
  }
}

TEST_F(SecretFieldKeystrokeTest, keysTypedIntoANormalFieldOfOursAreShown) {
  ASSERT_NO_FATAL_FAILURE(focusField(u"Normal"_s));
  pressCommandC();
  // The command modifier is labelled "Super".
  EXPECT_EQ(controller->scene().latestKeystrokeLabel, u"Super+C"_s);
}

TEST_F(SecretFieldKeystrokeTest, keysShowAgainOnceThePasswordFieldIsGone) {
  ASSERT_NO_FATAL_FAILURE(focusField(u"Password"_s));
  window.reset();
  // Lets the window's destruction and the focus change reach the controller before the key
  // arrives.
  QCoreApplication::processEvents();
  pressCommandC();
  EXPECT_EQ(controller->scene().latestKeystrokeLabel, u"Super+C"_s);
}
