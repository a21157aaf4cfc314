// The global key monitor on a real X server, keys typed through XTEST while
// another client's window has the keyboard focus.
#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "KeyPressClient.h"

#include "platform/input/x11/KeyCodeTranslation.h"
#include "platform/input/x11/XInputKeyMonitor.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

constexpr uint16_t keyR = 15;

bool xdotool(const QStringList& arguments) { return QProcess::execute(u"xdotool"_s, arguments) == 0; }

class XInputKeyMonitorTest : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    REQUIRE_TEST_SERVICE("xvfb");
    ASSERT_TRUE(client.isReady());
    ASSERT_TRUE(monitor.start([this](const KeyDownEvent& event) { seen.push_back(event); }))
        << monitor.unavailableReason().toStdString();
  }

  // Runs the main loop and the client until `done`, for at most five seconds.
  bool waitUntil(const std::function<bool()>& done) {
    return spinUntil(
        [&] {
          client.poll();
          return done();
        },
        std::chrono::seconds(5));
  }

  KeyPressClient client;
  XInputKeyMonitor monitor;
  std::vector<KeyDownEvent> seen;
};

TEST_F(XInputKeyMonitorTest, seesAKeyCombinationTypedIntoAnotherClientWhichStillReceivesIt) {
  struct Case {
    const char* keys;
    uint64_t modifiers;
    // The modifier state the client's key press carries.
    uint16_t clientState;
  };
  const Case cases[] = {
      {"alt+r", ModifierFlag::option, XCB_MOD_MASK_1},
      {"super+r", ModifierFlag::command, XCB_MOD_MASK_4},
      {"ctrl+shift+r", ModifierFlag::control | ModifierFlag::shift, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT},
      {"r", 0, 0},
  };
  const uint8_t xKeyR = static_cast<uint8_t>(*KeyCodeTranslation::xKeyCode(keyR));
  for (const Case& c : cases) {
    seen.clear();
    const size_t received = client.presses().size();
    ASSERT_TRUE(xdotool({u"key"_s, QString::fromLatin1(c.keys)})) << c.keys;
    ASSERT_TRUE(waitUntil([&] {
      return !seen.empty() && client.presses().size() > received && client.presses().back().xKeyCode == xKeyR;
    })) << c.keys;

    ASSERT_EQ(seen.size(), 1u) << c.keys;
    EXPECT_EQ(seen[0].keyCode, keyR) << c.keys;
    EXPECT_EQ(seen[0].modifierFlags & ModifierFlag::mask, c.modifiers) << c.keys;
    EXPECT_EQ(seen[0].charactersIgnoringModifiers, u"r"_s) << c.keys;
    EXPECT_FALSE(seen[0].isRepeat) << c.keys;
    // The same press, with the same time, reached the focused client.
    EXPECT_EQ(seen[0].serverTime, client.presses().back().time) << c.keys;
    EXPECT_EQ(client.presses().back().state & 0xff, c.clientState) << c.keys;
  }
}

TEST_F(XInputKeyMonitorTest, aSecondPressOfAHeldKeyIsARepeat) {
  ASSERT_TRUE(xdotool({u"keydown"_s, u"r"_s, u"keydown"_s, u"r"_s, u"keyup"_s, u"r"_s, u"key"_s, u"r"_s}));
  ASSERT_TRUE(waitUntil([&] { return seen.size() >= 3; }));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FALSE(seen[0].isRepeat);
  EXPECT_TRUE(seen[1].isRepeat);
  EXPECT_FALSE(seen[2].isRepeat);
}

TEST_F(XInputKeyMonitorTest, aStoppedMonitorReportsNothing) {
  monitor.stop();
  const size_t received = client.presses().size();
  ASSERT_TRUE(xdotool({u"key"_s, u"alt+r"_s}));
  ASSERT_TRUE(waitUntil([&] { return client.presses().size() > received; }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(seen.empty());
}

}  // namespace

// Window managers grab the keyboard for their own shortcuts (Alt+Tab): the
// keys typed meanwhile, modifier releases above all, must still be seen, or
// a modifier would stay held in the monitor's eyes.
TEST_F(XInputKeyMonitorTest, seesKeysWhileAnotherClientGrabsTheKeyboard) {
  xcb_connection_t* grabber = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(grabber));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(grabber)).data->root;
  xcb_grab_keyboard_reply_t* grab = xcb_grab_keyboard_reply(
      grabber, xcb_grab_keyboard(grabber, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
      nullptr);
  ASSERT_NE(grab, nullptr);
  EXPECT_EQ(grab->status, XCB_GRAB_STATUS_SUCCESS);
  free(grab);

  ASSERT_TRUE(xdotool({u"key"_s, u"alt+r"_s}));
  EXPECT_TRUE(waitUntil([&] { return !seen.empty(); }));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].keyCode, keyR);
  EXPECT_EQ(seen[0].modifierFlags & ModifierFlag::mask, ModifierFlag::option);

  xcb_ungrab_keyboard(grabber, XCB_CURRENT_TIME);
  xcb_disconnect(grabber);
}
