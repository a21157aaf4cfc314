// Our watches of the X server, each on a connection of its own read on the
// main loop. The compositing watch follows the manager by the events alone,
// asking nothing of a connection of Qt's. When the server goes away under
// them (and its compositing manager with it, so that a change of the
// selection's owner is among the last events), each stops watching and the
// main loop rests: a watch that kept its socket, readable for ever once at
// its end, in the loop would wake it without pause and keep a core busy.
#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "display/PrivateXServer.h"

#include "platform/display/x11/XcbCompositingWatch.h"
#include "platform/display/x11/XcbWindowStacking.h"
#include "platform/input/x11/XInputKeyMonitor.h"
#include "platform/input/x11/XInputPointerMonitor.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A watch on the display, and whether it says it still watches, when it
// can tell.
struct Watch {
  std::shared_ptr<void> object;
  std::function<bool()> watching;
};

struct Case {
  const char* name;
  std::function<Watch()> start;
};

const Case cases[] = {
    {"the compositing watch", [] { return Watch{std::make_shared<XcbCompositingWatch>(), {}}; }},
    {"the window stacking", [] { return Watch{std::make_shared<XcbWindowStacking>(), {}}; }},
    {"the key monitor",
     [] {
       auto monitor = std::make_shared<XInputKeyMonitor>();
       EXPECT_TRUE(monitor->start([](const KeyDownEvent&) {})) << monitor->unavailableReason().toStdString();
       return Watch{monitor, [monitor] { return monitor->unavailableReason().isEmpty(); }};
     }},
    {"the pointer monitor",
     [] {
       auto monitor = std::make_shared<XInputPointerMonitor>();
       QString error;
       EXPECT_TRUE(monitor->start({[](GlobalPointerMonitor::Button) {}, [] {}}, error)) << error.toStdString();
       return Watch{monitor, [monitor] { return monitor->isRunning(); }};
     }},
};

// How often the main loop goes round in `span` with nothing to do but what
// wakes it.
int loopRoundsIn(std::chrono::milliseconds span) {
  int rounds = 0;
  QEventLoop loop;
  const QMetaObject::Connection counting =
      QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] { ++rounds; });
  QTimer::singleShot(span, &loop, &QEventLoop::quit);
  loop.exec();
  QObject::disconnect(counting);
  return rounds;
}

class LostDisplayWatchesTest : public IsolatedEnvironment {
 protected:
  // Made while $DISPLAY names the server, whose display the watches open.
  template <typename Make>
  static auto madeOn(const PrivateXServer& server, Make make) {
    const QByteArray testDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", server.display().toLocal8Bit());
    auto made = make();
    qputenv("DISPLAY", testDisplay);
    return made;
  }

  // xcompmgr on the server.
  static void startCompositingManager(QProcess& manager, const PrivateXServer& server) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, server.display());
    manager.setProcessEnvironment(environment);
    manager.start(u"xcompmgr"_s, {});
  }
};

// This process has no connection of Qt's to the server (it runs offscreen):
// what the watch knows, it knows from the events on its own.
TEST_F(LostDisplayWatchesTest, theCompositingWatchFollowsTheManagerByItsEventsAlone) {
  PrivateXServer server;
  ASSERT_TRUE(server.isRunning()) << "Xvfb did not start";
  const auto watch = madeOn(server, [] { return std::make_unique<XcbCompositingWatch>(); });
  ASSERT_FALSE(watch->isActive());

  QProcess manager;
  startCompositingManager(manager, server);
  ASSERT_TRUE(manager.waitForStarted()) << "xcompmgr did not start";
  EXPECT_TRUE(spinUntil([&] { return watch->isActive(); }, 5s));
  manager.terminate();
  ASSERT_TRUE(manager.waitForFinished());
  EXPECT_TRUE(spinUntil([&] { return !watch->isActive(); }, 5s));
}

TEST_F(LostDisplayWatchesTest, eachWatchStopsWithItsDisplayAndTheLoopRests) {
  // An idle loop goes round for its timer alone; one that a socket at its
  // end wakes goes round thousands of times.
  constexpr int restingRounds = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrivateXServer server;
    ASSERT_TRUE(server.isRunning()) << "Xvfb did not start";
    QProcess compositingManager;
    startCompositingManager(compositingManager, server);
    ASSERT_TRUE(compositingManager.waitForStarted()) << "xcompmgr did not start";

    const Watch watch = madeOn(server, c.start);
    if (watch.watching) {
      ASSERT_TRUE(watch.watching());
    }
    spinFor(200ms);

    server.terminate();
    compositingManager.waitForFinished();
    spinFor(500ms);
    if (watch.watching) {
      EXPECT_FALSE(watch.watching()) << "it still watches";
    }
    EXPECT_LE(loopRoundsIn(500ms), restingRounds) << "the loop does not rest";
  }
}

}  // namespace
