/*
 * Checks encodeShortcutBindings and decodeShortcutBindings, which turn a map from action to
 * KeyCombo into one JSON object keyed by each action's raw name, and back. Encoding writes members
 * in action order and leaves out actions without a shortcut. Decoding drops members that name no
 * action, but the whole decode fails if any member, named or not, is not a complete combination,
 * or if the text is not an object.
 */
#include "model/shortcuts/ShortcutManager.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr uint64_t command = ModifierFlag::command;

// The stored text of defaultBindings: every action with option (524288) and a letter, in the order
// ShortcutAction lists the actions.
const QByteArray storedDefaults =
    R"({"toggleRecord":{"keyCode":15,"modifierRawValue":524288,"keyCharacter":"R"},)"
    R"("togglePause":{"keyCode":35,"modifierRawValue":524288,"keyCharacter":"P"},)"
    R"("takeScreenshot":{"keyCode":1,"modifierRawValue":524288,"keyCharacter":"S"},)"
    R"("toggleAISoundAuto":{"keyCode":0,"modifierRawValue":524288,"keyCharacter":"A"},)"
    R"("togglePrivacyShield":{"keyCode":11,"modifierRawValue":524288,"keyCharacter":"B"},)"
    R"("toggleDrawingPalette":{"keyCode":2,"modifierRawValue":524288,"keyCharacter":"D"}})";

}  // namespace

TEST(ShortcutBindings, storedFormOfTheDefaults) {
  EXPECT_EQ(encodeShortcutBindings(ShortcutManager::defaultBindings()), storedDefaults);
  EXPECT_EQ(decodeShortcutBindings(storedDefaults), ShortcutManager::defaultBindings());
}

TEST(ShortcutBindings, onlyActionsWithAShortcutAreStored) {
  const ShortcutBindings some = {{ShortcutAction::togglePause, {35, command, u"p"_s}}};
  EXPECT_EQ(encodeShortcutBindings(some),
            R"({"togglePause":{"keyCode":35,"modifierRawValue":1048576,"keyCharacter":"p"}})");
  // An empty map is written as {} and read back as an empty map, not as a failure.
  EXPECT_EQ(encodeShortcutBindings({}), "{}");
  EXPECT_EQ(decodeShortcutBindings(encodeShortcutBindings(some)), some);
  EXPECT_EQ(decodeShortcutBindings("{}"), ShortcutBindings{});
}

TEST(ShortcutBindings, membersNamingNoActionAreDropped) {
  // ToggleRecord differs from the raw name only in case, so it is dropped just like openMixer.
  const auto decoded = decodeShortcutBindings(
      R"({"ToggleRecord":{"keyCode":1,"modifierRawValue":0,"keyCharacter":""},)"
      R"("togglePause":{"keyCode":35,"modifierRawValue":1048576,"keyCharacter":"P"},)"
      R"("openMixer":{"keyCode":46,"modifierRawValue":524288,"keyCharacter":"m"}})");
  const ShortcutBindings expected = {{ShortcutAction::togglePause, {35, command, u"P"_s}}};
  EXPECT_EQ(decoded, expected);
}

TEST(ShortcutBindings, anyUnreadablePartFailsTheWholeMap) {
  const QByteArray unreadable[] = {
      "",
      "{",
      "not json",
      "[]",
      R"("toggleRecord")",
      R"({"toggleRecord":null})",
      R"({"toggleRecord":[15,524288,"R"]})",
      R"({"togglePause":{"keyCode":35,"modifierRawValue":524288,"keyCharacter":"P"},)"
      R"("toggleRecord":{"keyCode":15,"modifierRawValue":524288}})",
      // Even a member that names no action must be a complete combination.
      R"({"togglePause":{"keyCode":35,"modifierRawValue":524288,"keyCharacter":"P"},"other":{}})",
  };
  // A failed decode gives an empty result, which is different from the empty map that {} decodes
  // to.
  for (const QByteArray& json : unreadable) EXPECT_FALSE(decodeShortcutBindings(json)) << json.constData();
}
