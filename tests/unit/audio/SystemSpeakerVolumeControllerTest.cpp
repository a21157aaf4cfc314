/*
 * Checks SystemSpeakerVolumeController against a FakeSpeaker: reads map a muted output to 0, clamp
 * loud ones to 1 and give 0.5 when there is no output, while each set records a single (mute,
 * volume) write, where a volume of 0.005 or less only mutes, a larger one unmutes and writes the
 * clamped volume, and NaN only unmutes.
 */
#include "audio/SystemSpeakerVolumeController.h"
#include "fakes/FakeSpeaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct SystemSpeakerVolumeControllerTest : ::testing::Test {
  FakeSpeaker speaker;
  // Declared after `speaker`, so the speaker it is given is built first and outlives it within
  // each test.
  SystemSpeakerVolumeController controller{speaker};
};

TEST_F(SystemSpeakerVolumeControllerTest, readsTheDefaultOutputsVolume) {
  speaker.output = SpeakerSetting{0.6f, false};
  EXPECT_FLOAT_EQ(controller.getVolume(), 0.6f);
}

TEST_F(SystemSpeakerVolumeControllerTest, aMutedOutputReadsAsZero) {
  speaker.output = SpeakerSetting{0.6f, true};
  EXPECT_EQ(controller.getVolume(), 0.0f);
}

TEST_F(SystemSpeakerVolumeControllerTest, aVolumeAboveNormalReadsAsOne) {
  speaker.output = SpeakerSetting{1.3f, false};
  EXPECT_EQ(controller.getVolume(), 1.0f);
}

TEST_F(SystemSpeakerVolumeControllerTest, readsAsHalfWithoutAServerOrAnOutput) {
  speaker.output.reset();
  EXPECT_EQ(controller.getVolume(), 0.5f);
}

TEST_F(SystemSpeakerVolumeControllerTest, settingMutesAtAndBelowTheThresholdAndLeavesTheVolume) {
  // 0.005 itself still mutes; each of these writes only the mute flag and no volume.
  for (float volume : {0.0f, 0.004f, 0.005f, -0.3f}) {
    speaker.writes.clear();
    controller.setVolume(volume);
    EXPECT_EQ(speaker.writes, (std::vector<SpeakerWrite>{{true, std::nullopt}})) << volume;
  }
}

TEST_F(SystemSpeakerVolumeControllerTest, settingAboveTheThresholdUnmutesAndSetsTheClampedVolume) {
  struct Row {
    float given;
    float written;
  };
  for (const Row& row : {Row{0.006f, 0.006f}, Row{0.5f, 0.5f}, Row{1.0f, 1.0f}, Row{1.7f, 1.0f}}) {
    speaker.writes.clear();
    controller.setVolume(row.given);
    EXPECT_EQ(speaker.writes, (std::vector<SpeakerWrite>{{false, row.written}})) << row.given;
  }
}

TEST_F(SystemSpeakerVolumeControllerTest, settingSomethingThatIsNotANumberOnlyUnmutes) {
  // NaN fails both the threshold test and the clamp, so only the unmute is written and the volume
  // is left alone.
  controller.setVolume(std::nanf(""));
  EXPECT_EQ(speaker.writes, (std::vector<SpeakerWrite>{{false, std::nullopt}}));
}

}  // namespace
