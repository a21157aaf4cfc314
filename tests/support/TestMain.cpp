#include "IsolatedEnvironment.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

// Every test binary runs with a Qt application on the offscreen platform and
// with its home, XDG folders and settings in a temporary folder.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  isolateProcessEnvironment();
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
