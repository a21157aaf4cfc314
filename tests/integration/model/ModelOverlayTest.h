#pragma once

#include "IsolatedEnvironment.h"
#include "RealServicesModel.h"
#include "display/TestDisplay.h"

#include "fakes/FakeApplicationQuit.h"

#include <QRect>
#include <QRectF>

#include <chrono>
#include <memory>
#include <optional>

class CaptureOverlays;

// The application model over the real services with its windows on the test
// display (Qt on X, not offscreen), beside windows of another client that the
// test draws with; on request also the shell's capture overlays and grab
// handles over that model. Needs the X server and the sound server.
class ModelOverlayTest : public IsolatedEnvironment {
 protected:
  // Only a broken component needs longer.
  static constexpr std::chrono::seconds limit{20};

  ModelOverlayTest();
  ~ModelOverlayTest() override;

  void SetUp() override;
  void TearDown() override;

  AppViewModel& model() { return real_->model(); }
  TestDisplay& display() { return display_; }

  // The shell's capture overlays, built for the current screens with the
  // overlay rule applied; made at the first call, above every window made
  // before it.
  CaptureOverlays& captureOverlays();
  // Hands the model's target, area, recording state and picking flag to the
  // overlays, as the shell's bindings do after any of them changed.
  void feedCaptureOverlays();

  // Starts recording the model's target; false when it did not start.
  bool startRecording();
  // Waits until the recording has gone on for `seconds` whole seconds more,
  // by the model's recording clock.
  bool waitRecordedSeconds(int seconds);
  // Stops the recording; the file it saved, or none.
  std::optional<QString> stopRecording();

 private:
  struct Shell;

  FakeApplicationQuit quit_;
  TestDisplay display_;
  std::unique_ptr<RealServicesModel> real_;
  std::unique_ptr<Shell> shell_;
};
