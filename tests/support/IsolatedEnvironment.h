#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Points HOME, the XDG folders and the settings file at a fresh temporary
// folder for each test, so no test can touch a real user's settings, keyring
// or videos.
class IsolatedEnvironment : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString root() const { return dir_.path(); }
  QString settingsFile() const;

 private:
  QTemporaryDir dir_;
};

// Moves the whole process into a temporary home; called once by the test main.
void isolateProcessEnvironment();

// True when scripts/test-services started the named service for this run.
// Outside CI a missing service skips the test; in CI it fails it.
bool testServiceAvailable(const char* name);
#define REQUIRE_TEST_SERVICE(name)                                                      \
  do {                                                                                  \
    if (!testServiceAvailable(name)) {                                                  \
      if (qgetenv("CI") == "true") FAIL() << "test service '" name "' is not running"; \
      GTEST_SKIP() << "test service '" name "' is not running (use scripts/test)";    \
    }                                                                                   \
  } while (0)
