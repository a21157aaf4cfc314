#include "IsolatedEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

// The tray menu is made of widgets: these tests need a widgets application,
// on the offscreen platform and in a temporary home like every test.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  isolateProcessEnvironment();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
