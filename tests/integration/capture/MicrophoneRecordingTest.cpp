#include "AnimatedWindow.h"
#include "EventLoopWait.h"
#include "RecordingTest.h"
#include "media/MediaProbe.h"
#include "sound/TestMicrophone.h"
#include "sound/ToneLevel.h"
#include "sound/TonePlayer.h"

#include <QElapsedTimer>

#include <cmath>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

constexpr int sampleRate = 48'000;
constexpr double micAmplitude = 0.4;
// The microphone at full gain and the system tone added stay below the
// mixer's soft clipping (0.85).
constexpr double systemAmplitude = 0.2;
constexpr double systemFrequency = 1000;
constexpr double toneSeconds = 30;
// What a tone that is not in the file still measures (codec noise).
constexpr double absent = 0.01;
// A new null sink renders its first 2 s at once: its microphone hears a tone
// only when they are over.
constexpr auto firstSoundLimit = 5s;

QString uniqueName(const char* role) { return u"capture_%1_%2"_s.arg(QLatin1StringView(role)).arg(getpid()); }

// The shared engine as the other recording tests expect it: system audio
// alone, at the volumes the app starts with.
struct MicrophoneSwitchedOffAfterwards {
  RecordingEngine& engine;
  ~MicrophoneSwitchedOffAfterwards() {
    engine.configureAudio(true, false, std::nullopt);
    engine.configureVolumesAndIsolation(1.0f, 1.15f, std::nullopt, std::nullopt, 1.0f);
  }
};

// Chooses the microphone and waits until its meter shows the tone it hears.
bool chooseAndHear(RecordingEngine& engine, bool systemEnabled, const TestMicrophone& microphone) {
  float level = 0;
  engine.onMicAudioMeter = [&level](float heard, const std::vector<double>&) { level = heard; };
  engine.configureAudio(systemEnabled, true, microphone.id());
  const bool heard = spinUntil([&] { return level > 0.5f; }, firstSoundLimit);
  engine.onMicAudioMeter = nullptr;
  return heard;
}

struct GainCase {
  float micGain;
  bool systemEnabled;
};

}  // namespace

TEST_F(RecordingTest, theMicrophoneIsInTheFileAtItsGainBesideSystemAudioAsConfigured) {
  REQUIRE_TEST_SERVICE("xvfb");
  REQUIRE_TEST_SERVICE("pulseaudio");
  RecordingEngine& engine = harness().engine();
  const MicrophoneSwitchedOffAfterwards restore{engine};
  TestMicrophone microphone(uniqueName("voice"));
  ASSERT_TRUE(microphone.isPlugged());
  TonePlayer voice(440, micAmplitude, toneSeconds);
  TonePlayer system(systemFrequency, systemAmplitude, toneSeconds);
  ASSERT_TRUE(voice.play({}, microphone.sink()));
  ASSERT_TRUE(system.play());
  AnimatedWindow window({220, 160, 320, 240});
  ASSERT_TRUE(chooseAndHear(engine, true, microphone));

  const GainCase cases[] = {{1.0f, true}, {0.5f, true}, {0.5f, false}};
  std::vector<double> micLevels;
  for (const GainCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "gain " << c.micGain << ", system audio " << (c.systemEnabled ? "on" : "off"));
    engine.configureAudio(c.systemEnabled, true, microphone.id());
    engine.configureVolumesAndIsolation(1.0f, c.micGain, std::nullopt, std::nullopt, 1.0f);
    const QString name = u"voice-%1.m4a"_s.arg(micLevels.size());
    RecordingSessionRequest request = windowRequest(window.id(), pathFor(name));
    request.videoFormat = VideoFileFormat::m4a;
    const auto path = record(request, 2s);
    ASSERT_EQ(path, request.outputPath);

    // Past the codec's priming at the start, short of the cut at the end.
    const std::vector<float> sound = decodeAudioChannel(*path, 0);
    ASSERT_GE(sound.size(), static_cast<size_t>(1.5 * sampleRate));
    const double mic = typicalAmplitude(sound, 440, sampleRate, 0.3, 1.3);
    EXPECT_NEAR(mic, micAmplitude * c.micGain, 0.1 * micAmplitude * c.micGain);
    EXPECT_NEAR(typicalAmplitude(sound, systemFrequency, sampleRate, 0.3, 1.3), c.systemEnabled ? systemAmplitude : 0.0,
                c.systemEnabled ? 0.1 * systemAmplitude : absent);
    micLevels.push_back(mic);
  }
  // Half the gain is 6 dB down.
  EXPECT_NEAR(20 * std::log10(micLevels[0] / micLevels[1]), 20 * std::log10(2.0), 0.5);
}

TEST_F(RecordingTest, choosingAnotherMicrophoneMidRecordingKeepsTheFileGoingWithTheNewOne) {
  REQUIRE_TEST_SERVICE("xvfb");
  REQUIRE_TEST_SERVICE("pulseaudio");
  RecordingEngine& engine = harness().engine();
  const MicrophoneSwitchedOffAfterwards restore{engine};
  TestMicrophone first(uniqueName("first"));
  TestMicrophone second(uniqueName("second"));
  ASSERT_TRUE(first.isPlugged() && second.isPlugged());
  TonePlayer low(440, micAmplitude, toneSeconds);
  TonePlayer high(660, micAmplitude, toneSeconds);
  ASSERT_TRUE(low.play({}, first.sink()));
  ASSERT_TRUE(high.play({}, second.sink()));
  AnimatedWindow window({240, 170, 320, 240});
  engine.configureVolumesAndIsolation(1.0f, 1.0f, std::nullopt, std::nullopt, 1.0f);
  // Both heard once before, so that neither is still in its first seconds.
  ASSERT_TRUE(chooseAndHear(engine, true, second));
  ASSERT_TRUE(chooseAndHear(engine, true, first));

  const QString path = pathFor(u"switched.mp4"_s);
  ASSERT_FALSE(harness().start(windowRequest(window.id(), path)));
  QElapsedTimer clock;
  clock.start();
  spinFor(1500ms);
  const double switchedAt = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  engine.configureAudio(true, true, second.id());
  spinFor(2s);
  const double recorded = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  ASSERT_EQ(harness().stop(), path);

  const std::optional<ProbedMovie> movie = probeMovie(path);
  ASSERT_TRUE(movie);
  EXPECT_NEAR(movie->duration, recorded, 0.3);
  ASSERT_TRUE(movie->first(AVMEDIA_TYPE_VIDEO));
  ASSERT_TRUE(movie->first(AVMEDIA_TYPE_AUDIO));
  EXPECT_NEAR(movie->first(AVMEDIA_TYPE_VIDEO)->duration, recorded, 0.3);
  EXPECT_NEAR(movie->first(AVMEDIA_TYPE_AUDIO)->duration, recorded, 0.3);
  const DecodedVideo video = decodeVideo(path);
  EXPECT_NEAR(video.lastFrameTime, recorded, 0.3);

  const std::vector<float> sound = decodeAudioChannel(path, 0);
  ASSERT_GE(sound.size(), static_cast<size_t>((recorded - 0.3) * sampleRate));
  // Half a second on each side, clear of the switch and of the file's ends.
  const double before = switchedAt - 0.2;
  const double after = switchedAt + 0.7;
  EXPECT_NEAR(typicalAmplitude(sound, 440, sampleRate, before - 0.5, before), micAmplitude, 0.1 * micAmplitude);
  EXPECT_NEAR(typicalAmplitude(sound, 660, sampleRate, before - 0.5, before), 0.0, absent);
  EXPECT_NEAR(typicalAmplitude(sound, 660, sampleRate, after, after + 0.5), micAmplitude, 0.1 * micAmplitude);
  EXPECT_NEAR(typicalAmplitude(sound, 440, sampleRate, after, after + 0.5), 0.0, absent);
  EXPECT_EQ(first.recorderCount(), 0);
}
