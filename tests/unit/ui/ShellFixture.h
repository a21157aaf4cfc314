#pragma once

// The model over fakes with the program's secondary windows around it, on
// the offscreen platform; clicks go through the windows like a user's.
#include "IsolatedEnvironment.h"
#include "app/menus/SecondaryWindow.h"
#include "app/menus/SecondaryWindows.h"
#include "model/ModelHarness.h"

#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QTest>

#include <memory>

class ShellFixture : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    model = &harness.build();
    ModelHarness::spin();
    WorkspacePanelHooks hooks;
    hooks.hideCaptureOverlays = [this] { ++overlayHides; };
    hooks.hideControlBarAndBadge = [this] { ++controlBarHides; };
    hooks.showWorkspace = [this] { ++workspaceShows; };
    windows = std::make_unique<SecondaryWindows>(*model, [this] { ++quits; }, hooks);
  }
  void TearDown() override {
    windows.reset();
    // A Repeater's items go later: let them go before any animation of
    // theirs runs again, and before the model they read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    IsolatedEnvironment::TearDown();
  }

  void acceptTerms() {
    model->startupGate().acceptLegalTermsAndProceed();
    ModelHarness::spin();
  }
  // The terms accepted and the workspace open, as the windows of the
  // workspace need it.
  void unlock() {
    acceptTerms();
    model->startupGate().setIsWorkspaceUnlocked(true);
    ModelHarness::spin();
  }
  // The window of that kind once it is on the screen and settled; null
  // (with a failure) when there is none.
  SecondaryWindow* shownWindow(SecondaryWindowKind kind) {
    SecondaryWindow* window = windows->window(kind);
    EXPECT_NE(window, nullptr);
    if (window) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
      // A list makes its rows past the end of its view in idle time; a row
      // still being made has none of its names and texts yet.
      QQmlIncubationController* incubation = window->engine()->incubationController();
      EXPECT_TRUE(!incubation || ModelHarness::spinUntil([incubation] { return incubation->incubatingObjectCount() == 0; }))
          << "rows still being made";
    }
    ModelHarness::spin(20);
    return window;
  }

  // Searches the visual tree: items a Repeater made have no object parent.
  static QQuickItem* item(SecondaryWindow* window, const char* objectName) {
    return window ? findItem(window->rootObject(), QString::fromLatin1(objectName)) : nullptr;
  }
  static QQuickItem* findItem(QQuickItem* root, const QString& objectName) {
    if (root->objectName() == objectName) return root;
    for (QQuickItem* child : root->childItems())
      if (QQuickItem* found = findItem(child, objectName)) return found;
    return root->findChild<QQuickItem*>(objectName);
  }
  static bool shown(SecondaryWindow* window, const char* objectName) {
    QQuickItem* found = item(window, objectName);
    return found && found->isVisible();
  }
  static QString text(SecondaryWindow* window, const char* objectName) {
    QQuickItem* found = item(window, objectName);
    return found ? found->property("text").toString() : QString();
  }
  // A left click in the middle of the item, through the window.
  static void click(SecondaryWindow* window, const char* objectName) {
    QQuickItem* target = item(window, objectName);
    ASSERT_NE(target, nullptr) << objectName;
    ASSERT_TRUE(target->isVisible()) << objectName;
    const QPointF centre = target->mapToScene({target->width() / 2, target->height() / 2});
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
  }

  ModelHarness harness;
  AppViewModel* model = nullptr;
  std::unique_ptr<SecondaryWindows> windows;
  int quits = 0;
  int overlayHides = 0;
  int controlBarHides = 0;
  int workspaceShows = 0;
};
