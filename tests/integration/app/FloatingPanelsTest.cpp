#include <QThread>
#include "IsolatedEnvironment.h"
#include "display/TestDisplay.h"

#include "app/panels/FloatingPanel.h"
#include "app/panels/PanelContent.h"
#include "app/panels/PanelStack.h"
#include "platform/display/OwnWindowRegistry.h"
#include "platform/display/x11/XcbCompositingWatch.h"
#include "platform/display/x11/XcbReply.h"
#include "platform/display/x11/XcbWindowStacking.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QScreen>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

using namespace Qt::StringLiterals;

// The panels are real X windows: use the test display when there is one.
// This runs before the test main, which otherwise picks the offscreen
// platform.
const bool onTestDisplay = [] {
  if (!qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
  return true;
}();

constexpr uint32_t teal = 0x109090;

xcb_connection_t* qtConnection() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// Runs the event loop until `done` holds or about ten seconds have passed.
// Slices of event processing with pauses between them: the stack's re-raise
// answers X's restacking notices, which need the pauses to arrive.
bool eventually(const std::function<bool()>& done) {
  for (int turn = 0; turn < 500; ++turn) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (done()) return true;
    QThread::msleep(20);
  }
  return done();
}

bool hasNetWmState(const QWindow& window, const char* stateName) {
  xcb_connection_t* c = qtConnection();
  const auto wanted = replyTo(xcb_intern_atom_reply, c,
                              xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(stateName)), stateName));
  const auto state = replyTo(xcb_intern_atom_reply, c, xcb_intern_atom(c, 0, 13, "_NET_WM_STATE"));
  if (!wanted || !state) return false;
  const auto property = replyTo(xcb_get_property_reply, c,
                                xcb_get_property(c, 0, static_cast<xcb_window_t>(window.winId()), state->atom,
                                                 XCB_ATOM_ATOM, 0, 64));
  if (!property || property->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(property.get()));
  const int count = xcb_get_property_value_length(property.get()) / 4;
  return std::find(atoms, atoms + count, wanted->atom) != atoms + count;
}

// A helper program of the test, ended with the test.
struct Helper {
  explicit Helper(const QString& program, const QStringList& arguments = {}) {
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
  }
  ~Helper() {
    process.terminate();
    if (!process.waitForFinished(5000)) process.kill();
  }
  QProcess process;
};

class FloatingPanelsTest : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    REQUIRE_TEST_SERVICE("xvfb");
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_s);
    ASSERT_TRUE(x.isConnected());
  }

  void TearDown() override {
    panels.clear();
    IsolatedEnvironment::TearDown();
  }

  // A panel at a root rectangle, showing the placeholder root.
  FloatingPanel& showPanel(const QRect& rootRect, int level = PanelStack::floatingPanelLevel) {
    panels.push_back(std::make_unique<FloatingPanel>(engine, compositing, stack, QRectF(rootRect), true));
    FloatingPanel& panel = *panels.back();
    levels.push_back(level);
    panel.setContent(PanelContent::viewSource(u"NoSuchView.qml"_s), {});
    stack.setLevel(panel, level);
    panel.orderFrontRegardless();
    EXPECT_TRUE(eventually([&] { return panel.isExposed(); }));
    return panel;
  }

  // Our panels lie above the other windows, higher levels above lower ones.
  bool panelsInOrder() {
    std::vector<PanelStack::Placed> placed;
    for (size_t i = 0; i < panels.size(); ++i) {
      placed.push_back({stacking.topLevelOf(static_cast<uint32_t>(panels[i]->winId())), levels[i]});
    }
    return PanelStack::isInOrder(stacking.stackingOrder(), placed);
  }

  QRgb rootPixel(const QPoint& at) {
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixel(0, 0);
  }

  TestDisplay x;
  QQmlEngine engine;
  XcbCompositingWatch compositing;
  XcbWindowStacking stacking;
  PanelStack stack{stacking};
  std::vector<std::unique_ptr<FloatingPanel>> panels;
  std::vector<int> levels;
};

TEST_F(FloatingPanelsTest, aPanelIsAFramelessNonActivatingStickyWindowOfOursAboveOthers) {
  FloatingPanel& panel = showPanel({100, 100, 300, 80});

  const Qt::WindowFlags flags = panel.flags();
  EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(hasNetWmState(panel, "_NET_WM_STATE_STICKY"));
  EXPECT_TRUE(OwnWindowRegistry::shared().contains(static_cast<uint32_t>(panel.winId())));
  EXPECT_EQ(panel.geometry(), QRect(100, 100, 300, 80));
}

TEST_F(FloatingPanelsTest, panelsKeepTheirLevelOrderAboveANormalWindowWithoutAWindowManager) {
  // The higher level shown first: the stack puts the lower one beneath it.
  FloatingPanel& high = showPanel({200, 200, 300, 80});
  showPanel({250, 220, 300, 80}, PanelStack::captureOverlayLevel);
  ASSERT_TRUE(eventually([&] { return panelsInOrder(); }));

  // A window mapped later lies on top until the stack raises ours again.
  const xcb_window_t normal = x.createWindow({150, 150, 500, 300}, teal);
  x.sync();
  EXPECT_TRUE(eventually([&] { return panelsInOrder(); }));
  x.raise(normal);
  x.sync();
  EXPECT_TRUE(eventually([&] { return panelsInOrder(); }));
  EXPECT_TRUE(high.isVisible());
}

TEST_F(FloatingPanelsTest, panelsKeepTheirLevelOrderAboveANormalWindowUnderAWindowManager) {
  if (QStandardPaths::findExecutable(u"openbox"_s).isEmpty()) GTEST_SKIP() << "openbox is not installed";
  Helper openbox(u"openbox"_s);
  ASSERT_TRUE(openbox.process.waitForStarted());
  // Openbox announces itself on the root once it manages the screen.
  // Openbox manages the screen once it frames a window.
  const xcb_window_t probe = x.createWindow({0, 0, 10, 10}, teal);
  x.sync();
  ASSERT_TRUE(eventually([&] { return x.topLevelOf(probe) != probe; }));

  showPanel({250, 220, 300, 80}, PanelStack::captureOverlayLevel);
  showPanel({200, 200, 300, 80});
  ASSERT_TRUE(eventually([&] { return panelsInOrder(); }));

  const xcb_window_t normal = x.createWindow({150, 150, 500, 300}, teal);
  x.sync();
  ASSERT_TRUE(eventually([&] { return x.topLevelOf(normal) != normal; }));
  EXPECT_TRUE(eventually([&] { return panelsInOrder(); }));
  x.raise(x.topLevelOf(normal));
  x.sync();
  EXPECT_TRUE(eventually([&] { return panelsInOrder(); }));
}

TEST_F(FloatingPanelsTest, withoutACompositingManagerAPanelIsOpaqueAndDarkNeverBlack) {
  ASSERT_FALSE(compositing.isActive()) << "a compositing manager runs on the test display";
  x.createWindow({0, 0, 800, 600}, teal);
  FloatingPanel& panel = showPanel({100, 100, 300, 80});
  EXPECT_FALSE(panel.isTranslucent());

  // Corners (outside the rounded fill) and the middle alike.
  for (const QPoint at : {QPoint(101, 101), QPoint(250, 140), QPoint(398, 178)}) {
    QRgb pixel = 0;
    EXPECT_TRUE(eventually([&] {
      pixel = rootPixel(at);
      return qRed(pixel) + qGreen(pixel) + qBlue(pixel) > 45;
    })) << at.x() << "," << at.y() << " is " << std::hex << pixel;
    EXPECT_LT(qGreen(pixel), 0x60) << "the panel is not opaque at " << at.x() << "," << at.y();
  }
}

TEST_F(FloatingPanelsTest, withACompositingManagerAPanelBlendsWithWhatLiesBelow) {
  if (QStandardPaths::findExecutable(u"xcompmgr"_s).isEmpty()) GTEST_SKIP() << "xcompmgr is not installed";
  x.createWindow({0, 0, 800, 600}, teal);
  FloatingPanel& panel = showPanel({100, 100, 300, 80});
  Helper xcompmgr(u"xcompmgr"_s);
  ASSERT_TRUE(xcompmgr.process.waitForStarted());
  ASSERT_TRUE(eventually([&] { return panel.isTranslucent(); }));

  // Outside the rounded corner the teal below shows through; inside, the
  // translucent dark fill tints it. Nowhere black.
  QRgb corner = 0;
  EXPECT_TRUE(eventually([&] {
    corner = rootPixel({100, 100});
    return qGreen(corner) > 0x80;
  })) << std::hex << corner;
  QRgb middle = 0;
  EXPECT_TRUE(eventually([&] {
    middle = rootPixel({250, 140});
    return qRed(middle) + qGreen(middle) + qBlue(middle) > 45 && qGreen(middle) > qRed(middle);
  })) << std::hex << middle;
}

}  // namespace
