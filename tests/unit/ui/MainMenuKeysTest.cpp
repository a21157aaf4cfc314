/*
 * Checks that MainMenuKeys calls its first callback on Ctrl+Q and its second on Ctrl+Comma when
 * those keys go to a shown window. The same keys with no modifier, an extra Shift or Alt instead
 * of Control call neither.
 */
#include "app/menus/MainMenuKeys.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

TEST(MainMenuKeysTest, CtrlQQuitsAndCtrlCommaOpensTheSettingsInOurWindows) {
  int quits = 0;
  int settings = 0;
  MainMenuKeys keys({[&] { ++quits; }, [&] { ++settings; }});
  QWindow window;
  window.show();
  struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int quits, settings;
  };
  // The expected counts are running totals after each press in order, so the last three rows keep
  // both at one: for example, Ctrl+Shift+Q leaves quits at 1.
  const Press presses[] = {
      {Qt::Key_Q, Qt::ControlModifier, 1, 0},  {Qt::Key_Comma, Qt::ControlModifier, 1, 1},
      {Qt::Key_Q, Qt::NoModifier, 1, 1},       {Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, 1, 1},
      {Qt::Key_Comma, Qt::AltModifier, 1, 1},
  };
  for (const Press& press : presses) {
    QTest::keyClick(&window, press.key, press.modifiers);
    EXPECT_EQ(quits, press.quits);
    EXPECT_EQ(settings, press.settings);
  }
}

}  // namespace
