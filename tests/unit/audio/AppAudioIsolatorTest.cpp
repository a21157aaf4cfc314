/*
 * Drives AppAudioIsolator against a FakeSoundServer whose shared State records streams, sinks,
 * modules and a log of every server command. The fixture starts with one stream for the
 * application and one for another program, both on the speakers. createIsolator wires in a connect
 * callback that counts connections, a process table read from an empty temporary directory, and a
 * callback that collects reported problems under the state mutex. The isolator acts
 * asynchronously, so tests poll with eventually, or sleep for quietTime before checking that
 * nothing happened.
 */
#include "FakeSoundServer.h"

#include "audio/AppAudioIsolator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Process IDs that FakeSoundServer attaches to streams; isolate passes applicationPID unless told
// otherwise.
constexpr int32_t applicationPID = 4242;
constexpr int32_t otherPID = 5151;
const QString speakers = QStringLiteral("speakers");
const QString headphones = QStringLiteral("headphones");
// Sink name the isolator loads; a stream whose sink equals it counts as isolated.
const QString isolatedSink = QStringLiteral("brivora_isolated");
// More than a bridge waits for before it starts.
constexpr size_t tapFrames = 6000;

// Long enough for any step of the isolator on a loaded machine.
constexpr auto settleLimit = 3s;
// Time in which nothing should happen.
constexpr auto quietTime = 150ms;

// Polls the condition every 5 ms and returns false once the limit has passed. The condition is
// checked at least once, so one that is already true returns at once.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = settleLimit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// An isolator on a fake server where one application and one other program
// play to the speakers, the default output. No rescan happens unless a test
// asks for one.
class AppAudioIsolatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    applicationStream = FakeSoundServer::addStream(*state, applicationPID, speakers);
    otherStream = FakeSoundServer::addStream(*state, otherPID, speakers);
  }

  // The default 10 s values keep any timed retry out of a short test. Retry tests shorten the
  // first two values to 50 ms, and the silence test shortens the third to 100 ms.
  void createIsolator(AppAudioIsolator::Timing timing = {10s, 10s, 1s}) {
    isolator = std::make_unique<AppAudioIsolator>(
        [state = state](QString&) -> std::unique_ptr<SoundServerControl> {
          std::lock_guard lock(state->mutex);
          ++state->connections;
          return std::make_unique<FakeSoundServer>(state);
        },
        timing, [this] { return AudioProcessMatcher::ProcessTable::read(emptyProc.path()); },
        [this](const QString& problem) {
          // Locked because reportedProblems reads the same list from the test thread.
          std::lock_guard lock(state->mutex);
          problems << problem;
        });
  }

  // Passes the window's process, no second value, the listening volume and system audio switched
  // on; each call replaces the configuration in force.
  void isolate(float listenVolume = 0.3f, int32_t pid = applicationPID) {
    isolator->updateConfiguration(pid, std::nullopt, listenVolume, true);
  }

  // Returns an empty string for a stream the server no longer lists.
  QString sinkOf(uint32_t stream) {
    std::lock_guard lock(state->mutex);
    const PlaybackStreamInfo* info = state->stream(stream);
    return info ? info->sinkName : QString();
  }
  QStringList log() {
    std::lock_guard lock(state->mutex);
    return state->log;
  }
  // Counts loads of the isolated null sink, so a rebuild shows up as a second entry.
  qsizetype sinksLoaded() { return log().count(QStringLiteral("load module-null-sink brivora_isolated")); }
  QStringList reportedProblems() {
    std::lock_guard lock(state->mutex);
    return problems;
  }
  // True only when no module is loaded and the default output is still the speakers, the state
  // before any isolation.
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

// With 1.0 and 0.995 the application is left alone, while 0.99 isolates it, so the threshold lies
// between 0.99 and 0.995.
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
      EXPECT_EQ(sinkOf(otherStream), speakers);
    } else {
      // There is nothing to wait for here; quietTime gives a wrong build the chance to appear.
      std::this_thread::sleep_for(quietTime);
      EXPECT_FALSE(isolator->isActive()) << row.listenVolume;
      EXPECT_TRUE(nothingLoaded()) << row.listenVolume;
    }
    // Destroying the isolator must undo everything and put the stream back on the speakers.
    isolator.reset();
    EXPECT_TRUE(nothingLoaded());
    EXPECT_EQ(sinkOf(applicationStream), speakers);
  }
}

TEST_F(AppAudioIsolatorTest, withoutAWindowOrSystemAudioNothingIsIsolated) {
  createIsolator();
  // No process, process 0 and system audio off must each leave the isolator idle.
  isolator->updateConfiguration(std::nullopt, std::nullopt, 0.3f, true);
  isolator->updateConfiguration(0, std::nullopt, 0.3f, true);
  isolator->updateConfiguration(applicationPID, std::nullopt, 0.3f, false);
  std::this_thread::sleep_for(quietTime);
  EXPECT_FALSE(isolator->isActive());
  EXPECT_TRUE(nothingLoaded());
}

TEST_F(AppAudioIsolatorTest, movesOnlyTheApplicationAndPutsItBackInOrder) {
  createIsolator();
  isolate();
  ASSERT_TRUE(eventually([&] { return isolator->isActive(); }));
  const QString application = QString::number(applicationStream);
  // The default output and the other program stay as they are.
  EXPECT_EQ(log(), (QStringList{"load module-null-sink brivora_isolated", "record brivora_isolated.monitor",
                                "play speakers", "move " + application + " brivora_isolated"}));

  // Marks the log length so that only the teardown commands are compared.
  const qsizetype built = log().size();
  isolator->stop();

  // Back while the listening copy still plays; our sink last.
  EXPECT_EQ(log().mid(built),
            (QStringList{"move " + application + " speakers", "close play speakers",
                         "close record brivora_isolated.monitor", "unload module-null-sink brivora_isolated"}));
  EXPECT_FALSE(isolator->isActive());
  EXPECT_TRUE(nothingLoaded());
}

// Three configurations queue up while the first module listing blocks; only the last one, for
// process 8000, is built, with a single sink load.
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
  // The extra wait would expose a late build for one of the earlier requests.
  std::this_thread::sleep_for(quietTime);
  EXPECT_EQ(sinksLoaded(), 1);
  EXPECT_EQ(sinkOf(thirdStream), isolatedSink);
  EXPECT_EQ(sinkOf(secondStream), speakers);
  EXPECT_EQ(sinkOf(applicationStream), speakers);
}

TEST_F(AppAudioIsolatorTest, aNewListeningVolumeAloneRebuildsNothingAndGlidesTheCopy) {
  createIsolator();
  isolate(0.3f);
  ASSERT_TRUE(eventually([&] { return isolator->isActive(); }));
  const qsizetype built = log().size();

  isolate(0.5f);
  std::this_thread::sleep_for(quietTime);
  // A change of volume alone produces no server commands.
  EXPECT_TRUE(log().mid(built).isEmpty()) << log().mid(built).join(u'\n').toStdString();

  // A steady full-scale application: the copy starts at 0.3 and glides to 0.5.
  std::vector<float> block(2 * tapFrames, 1.0f);
  state->tap(block);
  std::vector<float> copy(2 * 400);
  state->listening(copy);
  // One frame into the glide: 0.3 plus 2.5 percent of the 0.2 gap, because the gain covers a
  // fortieth of the remaining distance each frame.
  EXPECT_NEAR(copy[0], 0.3f + 0.2f * 0.025f, 1e-6);
  EXPECT_NEAR(copy.back(), 0.5f, 1e-3);
}

TEST_F(AppAudioIsolatorTest, aFailedBuildIsTriedAgainAtTheNextRescanWithTheSameStreams) {
  // The server refuses the first module load, so the first build fails and is reported once; the
  // 50 ms timing lets the next rescan succeed.
  state->modulesRefused = 1;
  createIsolator({50ms, 50ms, 1s});
  isolate();
  ASSERT_TRUE(eventually([&] { return reportedProblems().size() == 1; }));
  EXPECT_TRUE(reportedProblems()[0].startsWith(QStringLiteral("The sound server refused to load")));
  ASSERT_TRUE(eventually([&] { return isolator->isActive(); }));
  EXPECT_EQ(sinkOf(applicationStream), isolatedSink);
}

TEST_F(AppAudioIsolatorTest, aListeningCopyThatCannotPlayLeavesTheApplicationAsItWasAndIsReported) {
  // Every play request is refused until the flag is cleared, so each retry fails and must undo its
  // partial build.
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
    // Cleared under the mutex because the isolator reads the server state outside the test thread.
    std::lock_guard lock(state->mutex);
    state->playRefused = false;
  }
  ASSERT_TRUE(eventually([&] { return isolator->isActive(); }));
  EXPECT_EQ(sinkOf(applicationStream), isolatedSink);
}

TEST_F(AppAudioIsolatorTest, sinksThatStaySilentUndoTheBuild) {
  // The monitor recording delivers no frames, so once the 100 ms limit in the timing passes, the
  // build is undone and reported.
  state->recordsFlow = false;
  createIsolator({10s, 10s, 100ms});
  isolate();
  ASSERT_TRUE(eventually([&] { return !reportedProblems().isEmpty(); }));
  EXPECT_EQ(reportedProblems()[0], QStringLiteral("The private output delivered no sound in time"));
  EXPECT_TRUE(eventually([&] { return nothingLoaded(); }));
  EXPECT_EQ(sinkOf(applicationStream), speakers);
}

TEST_F(AppAudioIsolatorTest, anApplicationThatHasNotPlayedYetIsWatchedUntilItDoes) {
  {
    std::lock_guard lock(state->mutex);
    // With no streams there is nothing to move, so the isolator builds nothing yet.
    state->streams.clear();
  }
  createIsolator();
  isolate();
  std::this_thread::sleep_for(quietTime);
  EXPECT_TRUE(nothingLoaded());

  // Its first stream lands on the default output; the server says so.
  const uint32_t first = FakeSoundServer::addStream(*state, applicationPID, speakers);
  // Tells the isolator that the server state has changed, prompting it to look again.
  state->changed();
  ASSERT_TRUE(eventually([&] { return isolator->isActive(); }));
  EXPECT_EQ(sinkOf(first), isolatedSink);
}

TEST_F(AppAudioIsolatorTest, newStreamsOfTheApplicationOnTheDefaultOutputAreIsolatedToo) {
  createIsolator();
  isolate();
  ASSERT_TRUE(eventually([&] { return isolator->isActive(); }));

  const uint32_t applicationOnSpeakers = FakeSoundServer::addStream(*state, applicationPID, speakers);
  const uint32_t otherOnSpeakers = FakeSoundServer::addStream(*state, otherPID, speakers);
  // A stream on another output and another program's stream on the speakers serve as control
  // cases.
  const uint32_t applicationOnHeadphones = FakeSoundServer::addStream(*state, applicationPID, headphones);
  state->changed();
  ASSERT_TRUE(eventually([&] { return sinkOf(applicationOnSpeakers) == isolatedSink; }));
  std::this_thread::sleep_for(quietTime);
  // Neither heard from the speakers nor recorded: left alone.
  EXPECT_EQ(sinkOf(applicationOnHeadphones), headphones);
  EXPECT_EQ(sinkOf(otherOnSpeakers), speakers);

  // Stop returns every moved stream to the speakers and leaves the headphones stream untouched.
  isolator->stop();
  EXPECT_EQ(sinkOf(applicationStream), speakers);
  EXPECT_EQ(sinkOf(applicationOnSpeakers), speakers);
  EXPECT_EQ(sinkOf(applicationOnHeadphones), headphones);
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
    // A new default output invalidates the build, so the isolator rebuilds with headphones as the
    // real output.
    state->defaultSink = QStringLiteral("headphones");
  }
  state->changed();
  // Waiting first for the second load and then for active avoids checking between the teardown and
  // the rebuild.
  ASSERT_TRUE(eventually([&] { return sinksLoaded() == 2; }));
  ASSERT_TRUE(eventually([&] { return isolator->isActive(); }));
  EXPECT_EQ(sinksLoaded(), 2);
  EXPECT_EQ(sinkOf(applicationStream), isolatedSink);
  // The user's choice is the real output now.
  EXPECT_TRUE(log().contains(QStringLiteral("play headphones")));
  isolator->stop();
  // Teardown now returns the application to headphones, the new default.
  EXPECT_EQ(sinkOf(applicationStream), headphones);
}

TEST_F(AppAudioIsolatorTest, aLostConnectionIsMadeAgain) {
  createIsolator();
  isolate();
  ASSERT_TRUE(eventually([&] { return isolator->isActive(); }));
  {
    // The server restarted: what we had made on it went with it.
    std::lock_guard lock(state->mutex);
    // Connections fail until connected is set back, so the isolator must notice the loss and keep
    // reconnecting.
    state->connected = false;
    state->modules.clear();
    state->sinks = QStringList{speakers};
    state->defaultSink = speakers;
    for (PlaybackStreamInfo& stream : state->streams) stream.sinkName = speakers;
  }
  state->changed();
  // A second connection shows that the isolator tried again.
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

TEST_F(AppAudioIsolatorTest, theTapFeedsTheRecordingAtFullLevelAndTheCopyAtTheListeningOneAndStopEmptiesBoth) {
  createIsolator();
  isolate(0.3f);
  ASSERT_TRUE(eventually([&] { return isolator->isActive(); }));
  std::vector<float> block;
  // Interleaved stereo with 0.1 left and 0.2 right, for tapFrames frames so that the bridge
  // starts.
  for (size_t k = 0; k < tapFrames; ++k) block.insert(block.end(), {0.1f, 0.2f});
  state->tap(block);

  std::vector<float> recorded(4);
  // The recording side receives the samples unscaled.
  isolator->recordingBridge().read(recorded);
  EXPECT_EQ(recorded, (std::vector<float>{0.1f, 0.2f, 0.1f, 0.2f}));
  std::vector<float> copy(4);
  state->listening(copy);
  // The copy's gain already starts at 0.3, so each sample is simply scaled by 0.3.
  EXPECT_NEAR(copy[0], 0.3f * 0.1f, 1e-6);
  EXPECT_NEAR(copy[3], 0.3f * 0.2f, 1e-6);

  isolator->stop();
  // Stop drains whatever the bridge still held.
  EXPECT_EQ(isolator->recordingBridge().waitingFrames(), 0);
}

// Leftovers: the isolated sink and its module, another program's null sink, and the application
// stream sitting on the isolated sink while headphones are the default.
TEST_F(AppAudioIsolatorTest, whatAnEarlierRunLeftIsSweptAtStart) {
  {
    std::lock_guard lock(state->mutex);
    state->sinks << isolatedSink;
    state->modules = {{1, "module-null-sink", "sink_name=brivora_isolated rate=48000"},
                      {4, "module-null-sink", "sink_name=someone_elses"}};
    state->defaultSink = headphones;
    state->stream(applicationStream)->sinkName = isolatedSink;
  }
  createIsolator();
  ASSERT_TRUE(eventually([&] {
    std::lock_guard lock(state->mutex);
    return state->modules.size() == 1;
  }));
  // Only the module whose sink_name is the isolated sink is unloaded; the foreign module at index
  // 4 stays.
  EXPECT_EQ(state->modules[0].index, 4u);
  // Back to the default output, where it would play had it not been isolated.
  EXPECT_EQ(sinkOf(applicationStream), headphones);
  EXPECT_EQ(sinkOf(otherStream), speakers);
  EXPECT_EQ(state->defaultSink, headphones);
  // The stream is moved before the sink is unloaded, and the default output is not touched.
  EXPECT_EQ(log(), (QStringList{"move " + QString::number(applicationStream) + " headphones",
                                "unload module-null-sink brivora_isolated"}));
}

// Each frame the gain moves 2.5 percent of the way to the target, and one gain covers both samples
// of a stereo frame.
TEST(ListeningGain, glidesByAFortiethPerFrameAndIsSilentAtTheBottom) {
  std::vector<float> out(400, 1.0f);
  float gain = AppAudioIsolator::applyListeningGain(out, 0.15f, 1.0f);
  EXPECT_NEAR(out[0], 1.0f - 0.85f * 0.025f, 1e-6);
  // Both samples of the first frame share one gain.
  EXPECT_EQ(out[0], out[1]);
  EXPECT_NEAR(out[2], out[0] + (0.15f - out[0]) * 0.025f, 1e-6);
  // Time constant of 40 frames: 200 frames leave e^-5 of the distance.
  EXPECT_NEAR(gain, 0.15f + 0.85f * std::pow(0.975f, 200.0f), 1e-4);

  // Targets at or below 0.008 must end fully silent after 20 blocks rather than settle at the
  // target.
  for (const float bottom : {0.008f, 0.0f}) {
    gain = 0.5f;
    for (int block = 0; block < 20; ++block) {
      std::fill(out.begin(), out.end(), 1.0f);
      gain = AppAudioIsolator::applyListeningGain(out, bottom, gain);
    }
    EXPECT_LT(out.back(), 1e-6f) << bottom;
  }
  std::fill(out.begin(), out.end(), 1.0f);
  // A target of 0.009 lies just above that cut, so starting at 0.009 it is applied as it is.
  AppAudioIsolator::applyListeningGain(out, 0.009f, 0.009f);
  EXPECT_NEAR(out.back(), 0.009f, 1e-6);
}

}  // namespace
