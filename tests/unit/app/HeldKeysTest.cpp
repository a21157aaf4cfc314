// Auto-repeat and the modifiers held, followed from raw presses and releases.
#include "platform/input/x11/HeldKeys.h"

#include "platform/input/KeyDownEvent.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// X key codes used by the tests; keysymOf below gives the modifier codes their keysyms.
constexpr uint8_t keyR = 27, keyP = 33, altL = 64, altGr = 108, superL = 133, shiftL = 50;

// Keysym lookup passed to modifierFlags: the four modifier codes map to fixed keysyms, and every
// other key maps to the letter a.
uint32_t keysymOf(uint8_t key) {
  switch (key) {
    case altL: return 0xffe9;
    case altGr: return 0xfe03;
    case superL: return 0xffeb;
    case shiftL: return 0xffe1;
    default: return 'a';
  }
}

struct Step {
  bool press;
  uint8_t key;
};

struct RepeatCase {
  const char* name;
  std::vector<Step> steps;
  // For each press in order: whether it is an auto-repeat.
  std::vector<bool> repeats;
};

TEST(HeldKeys, aPressWithoutAReleaseSinceTheLastPressOfTheSameKeyIsARepeat) {
  const RepeatCase cases[] = {
      {"one press", {{true, keyR}}, {false}},
      {"held key", {{true, keyR}, {true, keyR}, {true, keyR}}, {false, true, true}},
      {"pressed again after release", {{true, keyR}, {false, keyR}, {true, keyR}}, {false, false}},
      {"another key between", {{true, keyR}, {true, keyP}, {true, keyR}}, {false, false, true}},
      {"held modifier, key tapped twice",
       {{true, altL}, {true, keyR}, {false, keyR}, {true, keyR}},
       {false, false, false}},
  };
  for (const RepeatCase& c : cases) {
    HeldKeys keys;
    std::vector<bool> repeats;
    // Only presses yield a result, so repeats gets one entry per press, in order.
    for (const Step& step : c.steps) {
      if (step.press)
        repeats.push_back(keys.press(step.key));
      else
        keys.release(step.key);
    }
    EXPECT_EQ(repeats, c.repeats) << c.name;
  }
}

TEST(HeldKeys, aKeyHeldWhenMonitoringStartedRepeatsUntilReleased) {
  // reset takes a 256-bit map of held keys, with key k at byte k / 8, bit k % 8: keyR = 27 sets
  // byte 3, bit 3.
  std::array<uint8_t, 32> bits{};
  bits[keyR / 8] |= 1 << (keyR % 8);
  HeldKeys keys;
  keys.reset(bits);
  // A key already down when monitoring started counts as repeating until its release is seen.
  EXPECT_TRUE(keys.press(keyR));
  keys.release(keyR);
  EXPECT_FALSE(keys.press(keyR));
}

TEST(HeldKeys, theModifiersAreThoseHeldAtThePress) {
  HeldKeys keys;
  keys.press(altL);
  // modifierFlags reports the modifiers held at this moment, mapped through the lookup.
  EXPECT_EQ(keys.modifierFlags(keysymOf), ModifierFlag::option);
  keys.press(superL);
  keys.press(shiftL);
  EXPECT_EQ(keys.modifierFlags(keysymOf), ModifierFlag::option | ModifierFlag::command | ModifierFlag::shift);
  keys.release(altL);
  keys.release(superL);
  keys.release(shiftL);
  EXPECT_EQ(keys.modifierFlags(keysymOf), 0u);
}

TEST(HeldKeys, altGrIsNotOption) {
  HeldKeys keys;
  // AltGr held gives no option flag, even with another key pressed.
  keys.press(altGr);
  keys.press(keyR);
  EXPECT_EQ(keys.modifierFlags(keysymOf), 0u);
}

}  // namespace
