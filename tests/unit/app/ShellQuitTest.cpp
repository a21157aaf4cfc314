// Every way out goes through the safe quit; a relaunch arranges its new
// instance only once the quit is decided, and never ends this instance
// without one.
#include "fakes/FakeApplicationQuit.h"
#include "model/services/PermissionFakes.h"

#include "IsolatedEnvironment.h"
#include "app/entry/ShellQuit.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Event = FakeAppRelauncher::Event;

// Builds a ShellQuit over a fake system quit and a shared fake relauncher. It replaces the
// safe-quit hook so that each request is counted and, when asksBeforeQuitting is set, terminates
// only after confirm succeeds.
class ShellQuitTest : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    auto system = std::make_unique<FakeApplicationQuit>();
    // The raw pointer is taken before ownership moves into ShellQuit, so tests can read
    // terminations and set confirms; it stays valid only while quit lives.
    systemQuit = system.get();
    quit = std::make_unique<ShellQuit>(std::move(system), successor);
    // Stands in for the model's safe quit while nothing is recorded: it ends
    // the program at once.
    quit->requestSafeQuit = [this] {
      ++safeQuitRequests;
      if (asksBeforeQuitting && !quit->confirm({})) return;
      quit->terminate();
    };
    quit->onRelaunchImpossible = [this] { ++relaunchesGivenUp; };
  }

  // The test keeps its own reference to the successor handed to ShellQuit so it can inspect the
  // recorded events.
  std::shared_ptr<FakeAppRelauncher> successor = std::make_shared<FakeAppRelauncher>();
  FakeApplicationQuit* systemQuit = nullptr;
  std::unique_ptr<ShellQuit> quit;
  bool asksBeforeQuitting = false;
  int safeQuitRequests = 0;
  int relaunchesGivenUp = 0;
};

TEST_F(ShellQuitTest, aQuitGoesThroughTheSafeQuitAndStartsNoSuccessor) {
  quit->quit();

  EXPECT_EQ(safeQuitRequests, 1);
  EXPECT_EQ(systemQuit->terminations, 1);
  EXPECT_TRUE(successor->events.empty());
}

TEST_F(ShellQuitTest, aRelaunchArrangesTheSuccessorWhenTheQuitIsDecided) {
  const std::shared_ptr<AppRelauncher> relauncher = quit->relauncher();

  // Agreeing to launch only records the intent; nothing is launched until the quit goes ahead.
  EXPECT_TRUE(relauncher->launchSuccessorAfterExit());
  EXPECT_TRUE(successor->events.empty()) << "nothing arranged before the quit is decided";
  // Terminating goes through the safe quit, and the successor is launched once that quit proceeds.
  relauncher->terminate();

  EXPECT_EQ(safeQuitRequests, 1);
  EXPECT_EQ(successor->events, std::vector<Event>{Event::launched});
  EXPECT_EQ(systemQuit->terminations, 1);
}

TEST_F(ShellQuitTest, aRelaunchWhoseQuitIsCancelledLeavesNoSuccessorBehind) {
  asksBeforeQuitting = true;
  systemQuit->confirms = false;
  const std::shared_ptr<AppRelauncher> relauncher = quit->relauncher();
  relauncher->launchSuccessorAfterExit();
  relauncher->terminate();
  // A declined confirm returns before quit->terminate, so nothing ends and no successor is
  // launched.
  ASSERT_EQ(systemQuit->terminations, 0);

  // A later plain quit is not a relaunch.
  systemQuit->confirms = true;
  quit->quit();

  EXPECT_EQ(systemQuit->terminations, 1);
  EXPECT_TRUE(successor->events.empty());
}

TEST_F(ShellQuitTest, withoutASuccessorThisInstanceKeepsRunning) {
  // The launch is attempted but fails, so termination is withheld and onRelaunchImpossible fires
  // exactly once.
  successor->launchWorks = false;
  const std::shared_ptr<AppRelauncher> relauncher = quit->relauncher();
  relauncher->launchSuccessorAfterExit();
  relauncher->terminate();

  EXPECT_EQ(successor->events, std::vector<Event>{Event::launched});
  EXPECT_EQ(systemQuit->terminations, 0);
  EXPECT_EQ(relaunchesGivenUp, 1);
}

TEST_F(ShellQuitTest, aRelauncherOutlivingTheQuitDoesNothing) {
  const std::shared_ptr<AppRelauncher> relauncher = quit->relauncher();
  // Destroys the ShellQuit while the relauncher lives on; the relauncher then refuses to launch,
  // and terminate has no effect.
  quit.reset();

  EXPECT_FALSE(relauncher->launchSuccessorAfterExit());
  relauncher->terminate();
  EXPECT_TRUE(successor->events.empty());
}

}  // namespace
