#pragma once

#include "EngineHarness.h"
#include "IsolatedEnvironment.h"
#include "display/TestDisplay.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// A test that records with the real engine: a test display to draw on, the
// pointer out of the way, and files in the test's own folder. One engine
// serves a whole suite, as one serves the app's whole run: its idle monitor
// takes a second or two to hear the first sound. It is made by the first
// test that asks for it, after that test's REQUIRE_TEST_SERVICE lines.
class RecordingTest : public IsolatedEnvironment {
 protected:
  static void TearDownTestSuite();
  void TearDown() override;

  EngineHarness& harness();
  TestDisplay& display() { return display_; }
  QString pathFor(const QString& fileName) const { return root() + u'/' + fileName; }

  // A session request for one window to a file.
  static RecordingSessionRequest windowRequest(uint32_t window, const QString& path);
  // Records for about `duration` of wall time after the start completed;
  // the file, or none. The time actually recorded goes to `recorded`.
  std::optional<QString> record(const RecordingSessionRequest& request, std::chrono::milliseconds duration,
                                double* recorded = nullptr);

 private:
  static std::unique_ptr<EngineHarness> shared_;
  TestDisplay display_;
};
