#pragma once

// A model whose workspace is open, over a real engine and fake platform
// services, with what the session tests need: samples delivered to the
// running session, the master clock under the test's control, and a free
// space the test chooses.
#include "IsolatedEnvironment.h"
#include "ModelHarness.h"

#include "core/DiskSpaceGuard.h"
#include "core/Localization.h"
#include "core/SettingsStore.h"
#include "model/session/SessionModel.h"

#include <QMetaObject>
#include <QTimer>

#include <gtest/gtest.h>

class RecordingSessionFixture : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    SettingsStore::shared().setBool(QStringLiteral("Brivora.eulaAccepted.v2"), true);
    L10n::setCurrent(AppLanguage::en);
  }
  void TearDown() override {
    DiskSpaceGuard::setFreeSpaceSource(nullptr);
    IsolatedEnvironment::TearDown();
  }

  // The model with its workspace open and the idle monitor running; the
  // clock ticks only when the test fires it.
  AppViewModel& openModel() {
    auto& model = harness.build();
    EXPECT_TRUE(ModelHarness::spinUntil([&] { return model.startupGate().isWorkspaceUnlocked() && harness.systemAudio.running() == 1; }));
    clock()->stop();
    // What the launch said (a first timetable, say) is not the tests' business.
    model.session().setStatusToastMessage(std::nullopt);
    return model;
  }
  QTimer* clock() { return harness.model().findChild<QTimer*>(QStringLiteral("masterClock")); }
  void tick() {
    QMetaObject::invokeMethod(clock(), "timeout");
    ModelHarness::spin(10);
  }

  bool startRecording() {
    harness.model().toggleStartStopRecording();
    return ModelHarness::spinUntil([&] { return harness.model().session().recordingState() == RecordingState::recording; });
  }
  bool waitUntilIdle() {
    return ModelHarness::spinUntil([&] { return harness.model().session().recordingState() == RecordingState::idle; });
  }

  void freeSpaceIs(int64_t bytes) {
    DiskSpaceGuard::setFreeSpaceSource([bytes](const QString&) { return std::optional<int64_t>(bytes); });
  }

  // One picture captured now, on the clock the engine times pauses with.
  void deliverFrameNow() { deliverFrame(MediaTime::hostTimeNow().seconds()); }
  // One picture into the running session's capture stream; it starts the file.
  void deliverFrame(double seconds, int width = 64, int height = 64) {
    deliverFrame({std::make_shared<PixelBuffer>(width, height), MediaTime::fromSeconds(seconds, 1'000'000'000)});
  }
  void deliverFrame(const VideoFrame& frame) { harness.deliverFrame(frame); }
  // One buffer of silence from the system's sound; it starts an audio-only file.
  void deliverSound(double seconds) {
    AudioSampleBuffer buffer;
    buffer.format = {48'000, 2, true, false};
    buffer.frameCount = 480;
    buffer.planes.emplace_back(size_t{480} * 8, 0);
    buffer.presentationTime = MediaTime::fromSeconds(seconds, 1'000'000'000);
    auto stream = harness.systemAudio.streams.back();
    stream->queue->async([stream, buffer] { stream->onBuffer(buffer); });
    // Once handed on, the buffer is on the writer queue ahead of any stop.
    stream->queue->sync([] {});
  }

  ModelHarness harness;
};
