/*
 * Checks how PCMAudioMixer turns captured audio into 16-bit interleaved stereo and meter readings:
 * the soft-clip curve, conversion and truncation, mixing of microphone and isolated-application
 * audio, input layouts, damaged samples, and the waveform bars. The helpers build 48 kHz
 * interleaved float buffers from (left, right) pairs and read the output plane back as int16
 * samples. The isolated-application tests fill a ClockBridge beforehand and then check both the
 * mixed samples and how many frames the bridge still holds. Expected values are worked by hand
 * from the 32767 scale and from the bar formula (20·log10(amplitude) + 46) / 44.
 */
#include "audio/ClockBridge.h"
#include "audio/FloatRingBuffer.h"
#include "audio/PCMAudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Interleaved float buffer of frames given as (left, right) pairs.
AudioSampleBuffer stereoFloat(const std::vector<std::pair<float, float>>& frames) {
  // Format fields are sample rate, channels, float samples and planar, so this is 48 kHz,
  // 2-channel, float, interleaved.
  AudioSampleBuffer buffer;
  buffer.format = {48'000, 2, true, false};
  buffer.frameCount = static_cast<int>(frames.size());
  // One plane of 8 bytes per frame, since each frame holds two 4-byte floats.
  buffer.planes.emplace_back(frames.size() * 8);
  for (size_t k = 0; k < frames.size(); ++k) {
    // Frame k starts at byte 8k with the left sample, and the right one follows at 8k + 4; memcpy
    // avoids aliasing float into bytes.
    std::memcpy(buffer.planes[0].data() + 8 * k, &frames[k].first, 4);
    std::memcpy(buffer.planes[0].data() + 8 * k + 4, &frames[k].second, 4);
  }
  return buffer;
}

AudioSampleBuffer constantStereo(float value, int frames) {
  return stereoFloat(std::vector<std::pair<float, float>>(frames, {value, value}));
}

std::vector<int16_t> pcm(const PCMAudioMixer::Result& result) {
  const auto& plane = result.outputBuffer->planes.front();
  // Two bytes per int16, so 4 stereo frames (16 bytes) give 8 samples, left and right alternating.
  std::vector<int16_t> samples(plane.size() / 2);
  std::memcpy(samples.data(), plane.data(), plane.size());
  return samples;
}

// A bridge that starts with `frames` frames of one level per side waiting,
// and the two more it looks ahead.
std::unique_ptr<ClockBridge> bridgeHolding(int frames, float left, float right) {
  // Priming at frames + 2 and a low-water mark of 0 leave `frames` to take and two held back,
  // which the isolated tests check by expecting 2 waiting afterwards.
  auto bridge = std::make_unique<ClockBridge>(ClockBridge::Timing{.primeFrames = frames + 2, .lowWaterFrames = 0});
  std::vector<float> interleaved;
  for (int k = 0; k < frames + 2; ++k) interleaved.insert(interleaved.end(), {left, right});
  bridge->write(interleaved);
  return bridge;
}

PCMAudioMixer::Inputs withOutput() {
  PCMAudioMixer::Inputs inputs;
  inputs.makeOutputBuffer = true;
  return inputs;
}

// The meter reading when there is no system audio: 16 bars at the 0.12 floor.
const std::vector<double> idleBars(16, 0.12);

}  // namespace

TEST(SoftClip, curve) {
  struct Row {
    float in;
    float out;
  };
  // Up to ±0.85 samples pass unchanged; above that the curve bends, and from 1.26 on it stays at
  // ±0.98, with negatives mirrored.
  const Row rows[] = {{0.5f, 0.5f},          {0.85f, 0.85f},   {-0.85f, -0.85f}, {0.86f, 0.69626f},
                      {1.25f, 0.84828f},     {1.26f, 0.98f},   {-1.3f, -0.98f},  {100.0f, 0.98f}};
  for (const Row& row : rows) EXPECT_NEAR(PCMAudioMixer::softClip(row.in), row.out, 1e-4) << row.in;
}

TEST(PCMAudioMixer, systemAudioAloneIsSoftClippedAndTruncated) {
  struct Row {
    float in;
    int16_t out;
  };
  // 0.5 × 32767 = 16383.5 truncates to 16383; 1.3 clips to 0.98, and 0.98 × 32767 = 32111.66
  // truncates to 32111.
  const Row rows[] = {{0.5f, 16383}, {1.3f, 32111}, {-1.3f, -32111}, {0.0f, 0}, {-0.5f, -16383}};
  for (const Row& row : rows) {
    const auto result = PCMAudioMixer::processAndMix(constantStereo(row.in, 4), MediaTime(7, 30), withOutput());
    ASSERT_TRUE(result.outputBuffer);
    EXPECT_EQ(pcm(result), std::vector<int16_t>(8, row.out)) << row.in;
    EXPECT_EQ(result.outputBuffer->presentationTime, MediaTime(7, 30));
    EXPECT_EQ(result.outputBuffer->format, (AudioStreamFormat{48'000, 2, false, false}));
  }
}

TEST(PCMAudioMixer, microphoneOnlyAtDoubleGain) {
  FloatRingBuffer mic;
  // Four mono samples for four frames; at volume 2 each 0.3 becomes 0.6 on both sides, while the
  // 0.7 system audio is left out because it is disabled.
  mic.write(std::vector<float>(4, 0.3f));
  auto inputs = withOutput();
  inputs.systemAudioEnabled = false;
  inputs.micEnabled = true;
  inputs.micVolume = 2.0f;
  inputs.micRingBuffer = &mic;
  const auto result = PCMAudioMixer::processAndMix(constantStereo(0.7f, 4), MediaTime::zero(), inputs);
  EXPECT_EQ(pcm(result), std::vector<int16_t>(8, static_cast<int16_t>(0.6f * 32767.0f)));
  EXPECT_EQ(result.systemLevel, 0.0f);
  EXPECT_EQ(result.systemBars, idleBars);
}

TEST(PCMAudioMixer, emptyMicrophoneRingAddsSilenceAndADisabledOneIsNotRead) {
  FloatRingBuffer mic;
  auto inputs = withOutput();
  inputs.micEnabled = true;
  inputs.micVolume = 1.0f;
  inputs.micRingBuffer = &mic;
  // An empty mic ring adds nothing: 0.25 × 32767 = 8191.75 truncates to 8191.
  EXPECT_EQ(pcm(PCMAudioMixer::processAndMix(constantStereo(0.25f, 3), MediaTime::zero(), inputs)),
            std::vector<int16_t>(6, 8191));

  mic.write(std::vector<float>(3, 0.1f));
  inputs.micEnabled = false;
  PCMAudioMixer::processAndMix(constantStereo(0.25f, 3), MediaTime::zero(), inputs);
  // The disabled microphone leaves all three queued samples in the ring.
  EXPECT_EQ(mic.availableCount(), 3);
}

TEST(PCMAudioMixer, nothingToMixGivesTheIdleMeter) {
  AudioSampleBuffer empty = constantStereo(0.5f, 0);
  AudioSampleBuffer noPlanes = constantStereo(0.5f, 4);
  // Four frames are declared but no plane holds them, which counts as nothing to mix, the same as
  // zero frames.
  noPlanes.planes.clear();
  for (const auto* buffer : {&empty, &noPlanes}) {
    const auto result = PCMAudioMixer::processAndMix(*buffer, MediaTime::zero(), withOutput());
    EXPECT_FALSE(result.outputBuffer);
    EXPECT_EQ(result.systemLevel, 0.0f);
    EXPECT_EQ(result.systemBars, idleBars);
  }
}

TEST(PCMAudioMixer, theIsolatedApplicationIsAddedToTheSystemAudioFrameForFrame) {
  // Whatever else plays, the isolated application is in the system audio.
  for (const float systemSample : {0.0007f, 0.0f, 0.3f}) {
    const auto bridge = bridgeHolding(4, 0.4f, -0.2f);
    AudioSampleBuffer system = constantStereo(systemSample, 4);
    // 4800 / 48000 is 0.1 s, and the mixed buffer must carry it over unchanged.
    system.presentationTime = MediaTime(4800, 48'000);
    const AudioSampleBuffer mixed = PCMAudioMixer::withIsolated(system, *bridge);
    EXPECT_EQ(mixed.format, (AudioStreamFormat{48'000, 2, true, false}));
    EXPECT_EQ(mixed.frameCount, 4);
    EXPECT_EQ(mixed.presentationTime, system.presentationTime);
    const auto* samples = reinterpret_cast<const float*>(mixed.planes[0].data());
    for (int k = 0; k < 4; ++k) {
      // Each side is the system sample plus the bridge's level for that side, e.g. 0.3 + 0.4 = 0.7
      // left and 0.3 − 0.2 = 0.1 right.
      EXPECT_FLOAT_EQ(samples[2 * k], systemSample + 0.4f) << systemSample;
      EXPECT_FLOAT_EQ(samples[2 * k + 1], systemSample - 0.2f) << systemSample;
    }
    EXPECT_EQ(bridge->waitingFrames(), 2);  // all but the look-ahead taken
  }
}

TEST(PCMAudioMixer, theIsolatedApplicationOnLoudSystemAudioIsSoftClipped) {
  const auto bridge = bridgeHolding(4, 0.6f, 0.6f);
  const AudioSampleBuffer mixed = PCMAudioMixer::withIsolated(constantStereo(0.6f, 4), *bridge);
  // 0.6 + 0.6 = 1.2 is above 0.85, so the sum goes through softClip rather than being kept as 1.2.
  EXPECT_FLOAT_EQ(reinterpret_cast<const float*>(mixed.planes[0].data())[0], PCMAudioMixer::softClip(1.2f));
}

TEST(PCMAudioMixer, anEmptyBufferTakesNothingFromTheBridge) {
  const auto bridge = bridgeHolding(10, 0.2f, 0.2f);
  PCMAudioMixer::withIsolated(constantStereo(0.5f, 0), *bridge);
  // Ten frames plus the two of look-ahead stay waiting, since a zero-frame buffer takes nothing.
  EXPECT_EQ(bridge->waitingFrames(), 12);
}

TEST(PCMAudioMixer, inputLayouts) {
  // Mono planar float goes to both sides.
  AudioSampleBuffer mono;
  mono.format = {48'000, 1, true, true};
  mono.frameCount = 2;
  mono.planes.emplace_back(8);
  const float monoSamples[] = {0.5f, -0.25f};
  std::memcpy(mono.planes[0].data(), monoSamples, 8);
  // Each mono sample fills both sides: 0.5 gives 16383, and −0.25 × 32767 = −8191.75 truncates
  // toward zero to −8191.
  EXPECT_EQ(pcm(PCMAudioMixer::processAndMix(mono, MediaTime::zero(), withOutput())),
            (std::vector<int16_t>{16383, 16383, -8191, -8191}));

  // 16-bit interleaved stereo: only the left channel, on both sides.
  AudioSampleBuffer pcm16;
  pcm16.format = {44'100, 2, false, false};
  pcm16.frameCount = 2;
  // Left samples are ±16384, half of full scale, so they come out as ±16383; the right samples
  // ±100 do not appear.
  const int16_t interleaved[] = {16384, -100, -16384, 100};
  pcm16.planes.emplace_back(8);
  std::memcpy(pcm16.planes[0].data(), interleaved, 8);
  const auto result = PCMAudioMixer::processAndMix(pcm16, MediaTime::zero(), withOutput());
  EXPECT_EQ(pcm(result), (std::vector<int16_t>{16383, 16383, -16383, -16383}));
  // The input's 44.1 kHz rate is kept, since no resampling happens.
  EXPECT_EQ(result.outputBuffer->format.sampleRate, 44'100);

  // A plane shorter than the frame count leaves the rest silent.
  AudioSampleBuffer shortPlane = constantStereo(0.5f, 4);
  // Six frames are declared but the plane holds four, so the last two frames (four samples) come
  // out as 0.
  shortPlane.frameCount = 6;
  EXPECT_EQ(pcm(PCMAudioMixer::processAndMix(shortPlane, MediaTime::zero(), withOutput())),
            (std::vector<int16_t>{16383, 16383, 16383, 16383, 16383, 16383, 16383, 16383, 0, 0, 0, 0}));
}

TEST(PCMAudioMixer, damagedSamplesBecomeSilence) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const auto result =
      PCMAudioMixer::processAndMix(stereoFloat({{nan, inf}, {-inf, 0.5f}}), MediaTime::zero(), withOutput());
  // NaN and both infinities become 0, and the finite 0.5 in the second frame still gives 16383.
  EXPECT_EQ(pcm(result), (std::vector<int16_t>{0, 0, 0, 16383}));
  EXPECT_TRUE(std::isfinite(result.systemLevel));
}

TEST(WaveformBars, constantHalfAmplitude) {
  const auto reading = PCMAudioMixer::computeWaveformBars(std::vector<float>(1024, 0.5f), 16);
  EXPECT_EQ(reading.level, 1.0f);
  ASSERT_EQ(reading.bars.size(), 16u);
  // 20·log10(0.5) ≈ −6.02 dB, so each bar is about (−6.02 + 46) / 44 ≈ 0.909.
  for (double bar : reading.bars) EXPECT_NEAR(bar, (20 * std::log10(0.5) + 46) / 44, 1e-6);
}

TEST(WaveformBars, moreBarsThanSamplesUseTheRms) {
  std::vector<float> samples(10, 0.1f);
  samples[3] = 0.0f;
  const auto reading = PCMAudioMixer::computeWaveformBars(samples, 16);
  // Nine samples of 0.1 and one 0 give rms √(0.09/10) ≈ 0.0949; bars 10 to 15 have no sample of
  // their own and use rms × 1.4.
  const double rms = std::sqrt(9 * 0.01 / 10);
  EXPECT_NEAR(reading.bars[0], (20 * std::log10(0.1) + 46) / 44, 1e-6);
  // The zero sample at index 3 gives the 0.12 idle floor, while bar 0 at 0.1 gives (−20 + 46) / 44
  // ≈ 0.591.
  EXPECT_EQ(reading.bars[3], 0.12);
  for (int i = 10; i < 16; ++i) EXPECT_NEAR(reading.bars[i], (20 * std::log10(rms * 1.4) + 46) / 44, 1e-6);
}

TEST(WaveformBars, gainIsClampedAndTheLevelIgnoresIt) {
  const std::vector<float> samples(256, 0.01f);
  const auto unity = PCMAudioMixer::computeWaveformBars(samples, 4, 1.0f);
  const auto three = PCMAudioMixer::computeWaveformBars(samples, 4, 3.0f);
  const auto capped = PCMAudioMixer::computeWaveformBars(samples, 4, 2.5f);
  const auto negative = PCMAudioMixer::computeWaveformBars(samples, 4, -1.0f);
  // A gain of 3 gives the same bars as 2.5, so the gain is capped there; a negative gain drops
  // every bar to 0.12 but leaves the level as at unity.
  EXPECT_EQ(three.bars, capped.bars);
  EXPECT_EQ(negative.bars, std::vector<double>(4, 0.12));
  EXPECT_EQ(negative.level, unity.level);
  EXPECT_EQ(PCMAudioMixer::computeWaveformBars({}, 16).bars, idleBars);
  // Asking for zero bars still yields one bar.
  EXPECT_EQ(PCMAudioMixer::computeWaveformBars(samples, 0).bars.size(), 1u);
  // Quiet but audible amplitudes sit on the 0.14 floor; loud ones reach 1.
  EXPECT_EQ(PCMAudioMixer::computeWaveformBars(std::vector<float>(64, 0.005f), 1).bars[0], 0.14);
  EXPECT_EQ(PCMAudioMixer::computeWaveformBars(std::vector<float>(64, 0.9f), 1).bars[0], 1.0);
}
