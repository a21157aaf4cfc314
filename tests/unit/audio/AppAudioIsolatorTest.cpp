#include "FakeSoundServer.h"

#include "audio/AppAudioIsolator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr int32_t applicationPID = 4242;
constexpr int32_t otherPID = 5151;
const QString speakers = QStringLiteral("speakers");
const QString isolatedSink = QStringLiteral("brivora_isolated");
const QString othersSink = QStringLiteral("brivora_others");

// Long enough for any step of the isolator on a loaded machine.
constexpr auto settleLimit = 3s;
// Time in which nothing should happen.
constexpr auto quietTime = 150ms;

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = settleLimit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// An isolator on a fake server where one application and one other program
// play to the speakers. No rescan happens unless a test asks for one.
class AppAudioIsolatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    applicationStream = FakeSoundServer::addStream(*state, applicationPID, speakers);
    otherStream = FakeSoundServer::addStream(*state, otherPID, speakers);
  }

  void createIsolator(AppAudioIsolator::Timing timing = {10s, 10s, 1s}) {
    isolator = std::make_unique<AppAudioIsolator>(
        [state = state](QString&) -> std::unique_ptr<SoundServerControl> {
          std::lock_guard lock(state->mutex);
          ++state->connections;
          return std::make_unique<FakeSoundServer>(state);
        },
        timing, [this] { return AudioProcessMatcher::ProcessTable::read(emptyProc.path()); },
        [this](const QString& problem) {
          std::lock_guard lock(state->mutex);
          problems << problem;
        });
  }

  void isolate(float listenVolume = 0.3f, int32_t pid = applicationPID) {
    isolator->updateConfiguration(pid, std::nullopt, listenVolume, true);
  }

  QString sinkOf(uint32_t stream) {
    std::lock_guard lock(state->mutex);
    const PlaybackStreamInfo* info = state->stream(stream);
    return info ? info->sinkName : QString();
  }
  QStringList log() {
    std::lock_guard lock(state->mutex);
    return state->log;
  }
  qsizetype loopbacksLoaded() { return log().count(QStringLiteral("load module-loopback brivora_others.monitor")); }
  QStringList reportedProblems() {
    std::lock_guard lock(state->mutex);
    return problems;
  }
  bool nothingLoaded() {
    std::lock_guard lock(state->mutex);
    return state->modules.empty() && state->defaultSink == speakers;
  }

  const std::shared_ptr<FakeSoundServer::State> state = std::make_shared<FakeSoundServer::State>();
  QTemporaryDir emptyProc;
  QStringList problems;  // guarded by state->mutex
  uint32_t applicationStream = 0;
  uint32_t otherStream = 0;
  std::unique_ptr<AppAudioIsolator> isolator;
};

TEST_F(AppAudioIsolatorTest, isolatesOnlyBelowTheListeningThreshold) {
  struct Row {
    float listenVolume;
    bool isolates;
  };
  for (const Row row : {Row{1.0f, false}, Row{0.995f, false}, Row{0.99f, true}}) {
    createIsolator();
    isolate(row.listenVolume);
    if (row.isolates) {
      ASSERT_TRUE(eventually([&] { return isolator->isActive(); })) << row.listenVolume;
      EXPECT_EQ(sinkOf(applicationStream), isolatedSink);
      EXPECT_EQ(sinkOf(otherStream), othersSink);
    } else {
      std::this_thread::sleep_for(quietTime);
      EXPECT_FALSE(isolator->isActive()) << row.listenVolume;
      EXPECT_TRUE(nothingLoaded()) << row.listenVolume;
    }
    isolator.reset();
    EXPECT_TRUE(nothingLoaded());
    EXPECT_EQ(sinkOf(applicationStream), speakers);
  }
}

TEST_F(AppAudioIsolatorTest, withoutAWindowOrSystemAudioNothingIsIsolated) {
  createIsolator();
  isolator->updateConfiguration(std::nullopt, std::nullopt, 0.3f, true);
  isolator->updateConfiguration(0, std::nullopt, 0.3f, true);
  isolator->updateConfiguration(applicationPID, std::nullopt, 0.3f, false);
  std::this_thread::sleep_for(quietTime);
  EXPECT_FALSE(isolator->isActive());
  EXPECT_TRUE(nothingLoaded());
}

TEST_F(AppAudioIsolatorTest, buildsTheRoutingInOrderAndPutsEverythingBackInOrder) {
  createIsolator();
  isolate();
  ASSERT_TRUE(eventually([&] { return isolator->isActive(); }));
  const QString application = QString::number(applicationStream), other = QString::number(otherStream);
  EXPECT_EQ(log(), (QStringList{"load module-null-sink brivora_isolated", "load module-null-sink brivora_others",
                                "load module-loopback brivora_others.monitor", "record brivora_isolated.monitor",
                                "record brivora_others.monitor", "play speakers", "close record brivora_others.monitor",
                                "default brivora_others", "move " + application + " brivora_isolated",
                                "move " + other + " brivora_others"}));

  const qsizetype built = log().size();
  isolator->stop();

  // Streams back while the listening copy still plays; our modules last.
  EXPECT_EQ(log().mid(built),
            (QStringList{"default speakers", "move " + application + " speakers", "move " + other + " speakers",
                         "close play speakers", "close record brivora_isolated.monitor",
                         "unload module-loopback brivora_others.monitor", "unload module-null-sink brivora_others",
                         "unload module-null-sink brivora_isolated"}));
  EXPECT_FALSE(isolator->isActive());
  EXPECT_TRUE(nothingLoaded());
}

TEST_F(AppAudioIsolatorTest, requestsQueuedBehindOneAreCoalesced) {
  const uint32_t secondStream = FakeSoundServer::addStream(*state, 7000, speakers);
  const uint32_t thirdStream = FakeSoundServer::addStream(*state, 8000, speakers);
  // The first module listing, the sweep at connection, holds the control
  // queue until every request is in.
  std::mutex gateMutex;
  std::condition_variable gateChanged;
  bool open = false;
  state->onModuleListing = [&] {
    std::unique_lock lock(gateMutex);
    gateChanged.wait(lock, [&] { return open; });
  };
  createIsolator();
  isolate(0.3f, applicationPID);
  isolate(0.3f, 7000);
  isolate(0.3f, 8000);
  {
    std::lock_guard lock(gateMutex);
    open = true;
  }
  gateChanged.notify_all();

  ASSERT_TRUE(eventually([&] { return isolator->isActive(); }));
  std::this_thread::sleep_for(quietTime);
  EXPECT_EQ(loopbacksLoaded(), 1);
  EXPECT_EQ(sinkOf(thirdStream), isolatedSink);
  EXPECT_EQ(sinkOf(secondStream), othersSink);
  EXPECT_EQ(sinkOf(applicationStream), othersSink);
}

TEST_F(AppAudioIsolatorTest, aNewListeningVolumeAloneRebuildsNothingAndGlidesTheCopy) {
  createIsolator();
  isolate(0.3f);
  ASSERT_TRUE(eventually([&] { return isolator->isActive(); }));
  const qsizetype built = log().size();

  isolate(0.5f);
  std::this_thread::sleep_for(quietTime);
  EXPECT_TRUE(log().mid(built).isEmpty()) << log().mid(built).join(u'\n').toStdString();

  // A steady full-scale application: the copy starts at 0.3 and glides to 0.5.
  std::vector<float> block(2 * 400, 1.0f);
  state->tap(block);
  std::vector<float> copy(2 * 400);
  state->listening(copy);
  EXPECT_NEAR(copy[0], 0.3f + 0.2f * 0.025f, 1e-6);
  EXPECT_NEAR(copy.back(), 0.5f, 1e-3);
}

TEST_F(AppAudioIsolatorTest, aFailedBuildIsTriedAgainAtTheNextRescanWithTheSameStreams) {
  state->modulesRefused = 1;
  createIsolator({50ms, 50ms, 1s});
  isolate();
  ASSERT_TRUE(eventually([&] { return reportedProblems().size() == 1; }));
  EXPECT_TRUE(reportedProblems()[0].startsWith(QStringLiteral("The sound server refused to load")));
  ASSERT_TRUE(eventually([&] { return isolator->isActive(); }));
  EXPECT_EQ(sinkOf(applicationStream), isolatedSink);
}

TEST_F(AppAudioIsolatorTest, aListeningCopyThatCannotPlayLeavesTheApplicationAsItWasAndIsReported) {
  state->playRefused = true;
  createIsolator({50ms, 50ms, 1s});
  isolate();
  ASSERT_TRUE(eventually([&] { return !reportedProblems().isEmpty(); }));
  EXPECT_TRUE(reportedProblems()[0].startsWith(QStringLiteral("The listening copy cannot be played")))
      << reportedProblems()[0].toStdString();
  ASSERT_TRUE(eventually([&] { return nothingLoaded(); }));
  EXPECT_FALSE(isolator->isActive());
  EXPECT_EQ(sinkOf(applicationStream), speakers);
  // Reported once, however often the rescans try.
  std::this_thread::sleep_for(quietTime);
  EXPECT_EQ(reportedProblems().size(), 1);

  {
    std::lock_guard lock(state->mutex);
    state->playRefused = false;
  }
  ASSERT_TRUE(eventually([&] { return isolator->isActive(); }));
  EXPECT_EQ(sinkOf(applicationStream), isolatedSink);
}

TEST_F(AppAudioIsolatorTest, sinksThatStaySilentUndoTheBuild) {
  state->recordsFlow = false;
  createIsolator({10s, 10s, 100ms});
  isolate();
  ASSERT_TRUE(eventually([&] { return !reportedProblems().isEmpty(); }));
  EXPECT_EQ(reportedProblems()[0], QStringLiteral("The private outputs delivered no sound in time"));
  EXPECT_TRUE(eventually([&] { return nothingLoaded(); }));
  EXPECT_EQ(sinkOf(applicationStream), speakers);
}

TEST_F(AppAudioIsolatorTest, anApplicationThatHasNotPlayedYetIsWatchedUntilItDoes) {
  {
    std::lock_guard lock(state->mutex);
    state->streams.clear();
  }
  createIsolator();
  isolate();
  std::this_thread::sleep_for(quietTime);
  EXPECT_TRUE(nothingLoaded());

  // Its first stream lands on the default output; the server says so.
  const uint32_t first = FakeSoundServer::addStream(*state, applicationPID, speakers);
  state->changed();
  ASSERT_TRUE(eventually([&] { return isolator->isActive(); }));
  EXPECT_EQ(sinkOf(first), isolatedSink);
}

TEST_F(AppAudioIsolatorTest, newStreamsAreSortedWhileIsolating) {
  createIsolator();
  isolate();
  ASSERT_TRUE(eventually([&] { return isolator->isActive(); }));

  const uint32_t applicationOnDefault = FakeSoundServer::addStream(*state, applicationPID, othersSink);
  const uint32_t otherOnSpeakers = FakeSoundServer::addStream(*state, otherPID, speakers);
  const uint32_t otherOnHeadphones = FakeSoundServer::addStream(*state, otherPID, QStringLiteral("headphones"));
  const uint32_t applicationOnHeadphones =
      FakeSoundServer::addStream(*state, applicationPID, QStringLiteral("headphones"));
  state->changed();
  ASSERT_TRUE(eventually([&] { return sinkOf(applicationOnHeadphones) == isolatedSink; }));
  ASSERT_TRUE(eventually([&] { return sinkOf(applicationOnDefault) == isolatedSink; }));
  ASSERT_TRUE(eventually([&] { return sinkOf(otherOnSpeakers) == othersSink; }));
  EXPECT_EQ(sinkOf(otherOnHeadphones), QStringLiteral("headphones"));

  isolator->stop();
  EXPECT_EQ(sinkOf(applicationOnDefault), speakers);
  EXPECT_EQ(sinkOf(otherOnSpeakers), speakers);
  EXPECT_EQ(sinkOf(otherOnHeadphones), QStringLiteral("headphones"));
  EXPECT_EQ(sinkOf(applicationOnHeadphones), QStringLiteral("headphones"));
}

TEST_F(AppAudioIsolatorTest, switchingSystemAudioOffTearsDown) {
  createIsolator();
  isolate();
  ASSERT_TRUE(eventually([&] { return isolator->isActive(); }));
  isolator->updateConfiguration(applicationPID, std::nullopt, 0.3f, false);
  ASSERT_TRUE(eventually([&] { return !isolator->isActive(); }));
  EXPECT_TRUE(eventually([&] { return nothingLoaded(); }));
  EXPECT_EQ(sinkOf(applicationStream), speakers);
}

TEST_F(AppAudioIsolatorTest, aRoutingChangedFromOutsideIsBuiltAgain) {
  createIsolator();
  isolate();
  ASSERT_TRUE(eventually([&] { return isolator->isActive(); }));
  {
    // The user picks another output as the default.
    std::lock_guard lock(state->mutex);
    state->defaultSink = QStringLiteral("headphones");
  }
  state->changed();
  ASSERT_TRUE(eventually([&] { return loopbacksLoaded() == 2; }));
  ASSERT_TRUE(eventually([&] { return isolator->isActive(); }));
  EXPECT_EQ(loopbacksLoaded(), 2);
  EXPECT_EQ(sinkOf(applicationStream), isolatedSink);
  // The user's choice is the real output now.
  EXPECT_TRUE(log().contains(QStringLiteral("play headphones")));
}

TEST_F(AppAudioIsolatorTest, aLostConnectionIsMadeAgain) {
  createIsolator();
  isolate();
  ASSERT_TRUE(eventually([&] { return isolator->isActive(); }));
  {
    // The server restarted: what we had made on it went with it.
    std::lock_guard lock(state->mutex);
    state->connected = false;
    state->modules.clear();
    state->sinks = QStringList{speakers};
    state->defaultSink = speakers;
    for (PlaybackStreamInfo& stream : state->streams) stream.sinkName = speakers;
  }
  state->changed();
  ASSERT_TRUE(eventually([&] {
    std::lock_guard lock(state->mutex);
    return state->connections == 2;
  }));
  {
    std::lock_guard lock(state->mutex);
    state->connected = true;
  }
  ASSERT_TRUE(eventually([&] { return isolator->isActive() && sinkOf(applicationStream) == isolatedSink; }));
}

TEST_F(AppAudioIsolatorTest, theTapFillsAllFourRingsAndStopEmptiesThem) {
  createIsolator();
  isolate(0.3f);
  ASSERT_TRUE(eventually([&] { return isolator->isActive(); }));
  const std::vector<float> block{0.1f, 0.2f, 0.3f, 0.4f};
  state->tap(block);

  std::vector<float> left(2), right(2);
  isolator->recLeftRing().read(left);
  isolator->recRightRing().read(right);
  EXPECT_EQ(left, (std::vector<float>{0.1f, 0.3f}));
  EXPECT_EQ(right, (std::vector<float>{0.2f, 0.4f}));
  std::vector<float> copy(4);
  state->listening(copy);
  EXPECT_NEAR(copy[0], 0.3f * 0.1f, 1e-6);
  EXPECT_NEAR(copy[3], 0.3f * 0.4f, 1e-6);

  state->tap(block);
  isolator->stop();
  EXPECT_EQ(isolator->recLeftRing().availableCount(), 0);
}

TEST_F(AppAudioIsolatorTest, leftoversOfAnEarlierRunAreSweptAtStart) {
  {
    std::lock_guard lock(state->mutex);
    state->sinks << isolatedSink << othersSink;
    state->modules = {{1, "module-null-sink", "sink_name=brivora_isolated rate=48000"},
                      {2, "module-null-sink", "sink_name=brivora_others rate=48000"},
                      {3, "module-loopback", "source=brivora_others.monitor sink=headphones latency_msec=50"},
                      {4, "module-null-sink", "sink_name=someone_elses"}};
    state->defaultSink = othersSink;
    state->stream(applicationStream)->sinkName = isolatedSink;
    state->stream(otherStream)->sinkName = othersSink;
  }
  createIsolator();
  ASSERT_TRUE(eventually([&] {
    std::lock_guard lock(state->mutex);
    return state->modules.size() == 1;
  }));
  EXPECT_EQ(state->modules[0].index, 4u);
  // The loopback named the real output.
  EXPECT_EQ(state->defaultSink, QStringLiteral("headphones"));
  EXPECT_EQ(sinkOf(applicationStream), QStringLiteral("headphones"));
  EXPECT_EQ(sinkOf(otherStream), QStringLiteral("headphones"));
  EXPECT_EQ(log().filter(QStringLiteral("unload")),
            (QStringList{"unload module-loopback brivora_others.monitor", "unload module-null-sink brivora_others",
                         "unload module-null-sink brivora_isolated"}));
}

TEST(ListeningGain, glidesByAFortiethPerFrameAndIsSilentAtTheBottom) {
  const std::vector<float> ones(200, 1.0f);
  std::vector<float> out(400);
  float gain = AppAudioIsolator::applyListeningGain(ones, ones, out, 0.15f, 1.0f);
  EXPECT_NEAR(out[0], 1.0f - 0.85f * 0.025f, 1e-6);
  EXPECT_EQ(out[0], out[1]);
  EXPECT_NEAR(out[2], out[0] + (0.15f - out[0]) * 0.025f, 1e-6);
  // Time constant of 40 frames: 200 frames leave e^-5 of the distance.
  EXPECT_NEAR(gain, 0.15f + 0.85f * std::pow(0.975f, 200.0f), 1e-4);

  for (const float bottom : {0.008f, 0.0f}) {
    gain = 0.5f;
    for (int block = 0; block < 20; ++block) gain = AppAudioIsolator::applyListeningGain(ones, ones, out, bottom, gain);
    EXPECT_LT(out.back(), 1e-6f) << bottom;
  }
  gain = AppAudioIsolator::applyListeningGain(ones, ones, out, 0.009f, 0.009f);
  EXPECT_NEAR(out.back(), 0.009f, 1e-6);
}

}  // namespace
