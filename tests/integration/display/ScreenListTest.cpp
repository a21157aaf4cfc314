// The screens and the pointer as the X server reports them.
#include "IsolatedEnvironment.h"
#include "TestDisplay.h"

#include "platform/display/x11/XcbPointerLocation.h"
#include "platform/display/x11/XcbScreenList.h"
#include "platform/display/x11/capture/XcbScreenCaptureService.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Publishes a window manager's work area on the root for one test, taken
// back with the object.
class PublishedWorkArea {
 public:
  // Connects through DISPLAY on a connection of its own, apart from the code under test, and takes
  // the root of the first screen in the setup.
  explicit PublishedWorkArea(const QRect& area) : connection_(xcb_connect(nullptr, nullptr)) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const char name[] = "_NET_WORKAREA";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
    // When the intern reply is missing, the atom is XCB_ATOM_NONE and the property calls go on
    // with it.
    atom_ = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    // The four CARDINALs are x, y, width and height of one desktop's work area; the test below
    // publishes (0, 32, 1920, 1000) on a 1920x1080 screen.
    const uint32_t values[] = {static_cast<uint32_t>(area.x()), static_cast<uint32_t>(area.y()),
                               static_cast<uint32_t>(area.width()), static_cast<uint32_t>(area.height())};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, atom_, XCB_ATOM_CARDINAL, 32, 4, values);
    sync();
  }
  // Deleting the property keeps later tests free of a work area, where
  // listsTheOneScreenAsMainUnderTheCapturesDisplayID expects the visible frame to equal the frame.
  ~PublishedWorkArea() {
    xcb_delete_property(connection_, root_, atom_);
    sync();
    xcb_disconnect(connection_);
  }

 private:
  // A round trip: the GetInputFocus reply comes only after every earlier request on this
  // connection is handled, so the screen list read next sees the change; the reply itself is
  // thrown away.
  void sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

  xcb_connection_t* connection_;
  xcb_window_t root_ = XCB_NONE;
  xcb_atom_t atom_ = XCB_ATOM_NONE;
};

TEST(XcbScreenList, listsTheOneScreenAsMainUnderTheCapturesDisplayID) {
  REQUIRE_TEST_SERVICE("xvfb");
  XcbScreenList list;

  const std::vector<ScreenDescription> screens = list.screens();

  ASSERT_EQ(screens.size(), 1u);
  EXPECT_TRUE(screens[0].isMain);
  EXPECT_EQ(screens[0].frame, QRectF(0, 0, 1920, 1080));
  EXPECT_EQ(screens[0].visibleFrame, screens[0].frame) << "no window manager publishes a work area";
  EXPECT_FALSE(screens[0].localizedName.isEmpty());
  XcbScreenCaptureService capture;
  QString error;
  const auto content = capture.shareableContent(error);
  ASSERT_TRUE(content) << error.toStdString();
  ASSERT_EQ(content->displays.size(), 1u);
  EXPECT_EQ(screens[0].displayID, content->displays[0].displayID);
}

TEST(XcbScreenList, theVisibleFrameIsTheWorkAreaOnTheScreen) {
  REQUIRE_TEST_SERVICE("xvfb");
  // Lives until the end of the test, so the property is there only while screens() is read.
  const PublishedWorkArea workArea(QRect(0, 32, 1920, 1000));

  const std::vector<ScreenDescription> screens = XcbScreenList().screens();

  ASSERT_EQ(screens.size(), 1u);
  // The visible frame follows the work area, while the frame stays the whole 1920x1080 screen.
  EXPECT_EQ(screens[0].visibleFrame, QRectF(0, 32, 1920, 1000));
  EXPECT_EQ(screens[0].frame, QRectF(0, 0, 1920, 1080));
}

TEST(XcbScreenList, followsTheScreenSize) {
  REQUIRE_TEST_SERVICE("xvfb");
  // The size set below is put back by TestDisplay's destructor, which restores the first size
  // setScreenSize saw.
  TestDisplay x;
  ASSERT_TRUE(x.isConnected());
  x.setScreenSize(1280, 720);

  const std::vector<ScreenDescription> screens = XcbScreenList().screens();

  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(screens[0].frame, QRectF(0, 0, 1280, 720));
}

TEST(XcbPointerLocation, readsWhereThePointerIs) {
  REQUIRE_TEST_SERVICE("xvfb");
  TestDisplay x;
  ASSERT_TRUE(x.isConnected());
  XcbPointerLocation pointer;

  // The corners test both ends of the range 0..1919 by 0..1079 on the 1920x1080 screen.
  for (const QPoint point : {QPoint(321, 654), QPoint(0, 0), QPoint(1919, 1079)}) {
    x.warpPointer(point.x(), point.y());
    EXPECT_EQ(pointer.currentLocation(), QPointF(point));
  }
}

}  // namespace
