// A key typed into a Qt window of ours reaches Qt and the global monitor with
// the same server time: the shortcut monitors rely on it to act once.
#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"

#include "platform/input/x11/XInputKeyMonitor.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Qt::StringLiterals;

// The window is a real X window: use the test display when there is one.
// This runs before the test main, which otherwise picks the offscreen platform.
const bool onTestDisplay = [] {
  if (!qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
  return true;
}();

class KeyTimes : public QWindow {
 public:
  // Of the B key's presses only.
  std::vector<ulong> pressTimes;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_B) pressTimes.push_back(event->timestamp());
  }
};

TEST(OwnWindowKeyTime, qtAndTheGlobalMonitorSeeOnePressWithOneTime) {
  REQUIRE_TEST_SERVICE("xvfb");
  ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_s);
  KeyTimes window;
  window.resize(200, 100);
  window.show();
  window.requestActivate();
  ASSERT_TRUE(spinUntil([&] { return QGuiApplication::focusWindow() == &window; }, std::chrono::seconds(5)));

  XInputKeyMonitor monitor;
  std::vector<KeyDownEvent> seen;
  ASSERT_TRUE(monitor.start([&](const KeyDownEvent& event) { seen.push_back(event); }));
  ASSERT_EQ(QProcess::execute(u"xdotool"_s, {u"key"_s, u"alt+b"_s}), 0);
  ASSERT_TRUE(spinUntil([&] { return !seen.empty() && !window.pressTimes.empty(); }, std::chrono::seconds(5)));

  // Alt's own press is no key down of the monitor's.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].keyCode, 11);
  EXPECT_EQ(seen[0].serverTime, window.pressTimes.back());
}

}  // namespace
