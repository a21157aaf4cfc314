/*
 * Checks KeyCodeTranslation's virtual-key-to-X-keycode table against the actual keymap of the test
 * X server. The test connects with xcb and fetches the keyboard mapping for the whole keycode
 * range the server reports. For each entry of `keys` it translates the virtual code to an X
 * keycode and checks that the keycode lies in that range. It then compares the keycode's first
 * keysym with the expected one, and checks that translating back yields the original virtual code.
 */
#include "IsolatedEnvironment.h"

#include "platform/input/x11/KeyCodeTranslation.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// The key a virtual key code names and the keysym the X server's keymap gives
// that position without modifiers.
struct Key {
  const char* name;
  uint16_t virtualKeyCode;
  xcb_keysym_t keysym;
};

// Virtual codes are listed in no particular order and are not contiguous; for printable keys the
// expected keysym is written as the character itself.
const Key keys[] = {
    {"a", 0, 'a'},         {"s", 1, 's'},         {"d", 2, 'd'},         {"f", 3, 'f'},         {"h", 4, 'h'},
    {"g", 5, 'g'},         {"z", 6, 'z'},         {"x", 7, 'x'},         {"c", 8, 'c'},         {"v", 9, 'v'},
    {"b", 11, 'b'},        {"q", 12, 'q'},        {"w", 13, 'w'},        {"e", 14, 'e'},        {"r", 15, 'r'},
    {"y", 16, 'y'},        {"t", 17, 't'},        {"o", 31, 'o'},        {"u", 32, 'u'},        {"i", 34, 'i'},
    {"p", 35, 'p'},        {"l", 37, 'l'},        {"j", 38, 'j'},        {"k", 40, 'k'},        {"n", 45, 'n'},
    {"m", 46, 'm'},        {"1", 18, '1'},        {"2", 19, '2'},        {"3", 20, '3'},        {"4", 21, '4'},
    {"6", 22, '6'},        {"5", 23, '5'},        {"9", 25, '9'},        {"7", 26, '7'},        {"8", 28, '8'},
    {"0", 29, '0'},        {"=", 24, '='},        {"-", 27, '-'},        {"]", 30, ']'},        {"[", 33, '['},
    {"'", 39, '\''},       {";", 41, ';'},        {"\\", 42, '\\'},      {",", 43, ','},        {"/", 44, '/'},
    {".", 47, '.'},        {"`", 50, '`'},        {"space", 49, ' '},    {"Return", 36, 0xff0d}, {"Tab", 48, 0xff09},
    {"BackSpace", 51, 0xff08}, {"Escape", 53, 0xff1b}, {"F1", 122, 0xffbe}, {"F2", 120, 0xffbf}, {"F3", 99, 0xffc0},
    {"F4", 118, 0xffc1},   {"F5", 96, 0xffc2},    {"F6", 97, 0xffc3},    {"F7", 98, 0xffc4},    {"F8", 100, 0xffc5},
    {"F9", 101, 0xffc6},   {"F10", 109, 0xffc7},  {"F11", 103, 0xffc8},  {"F12", 111, 0xffc9},  {"Left", 123, 0xff51},
    {"Up", 126, 0xff52},   {"Right", 124, 0xff53}, {"Down", 125, 0xff54}, {"Home", 115, 0xff50}, {"End", 119, 0xff57},
    {"Prior", 116, 0xff55}, {"Next", 121, 0xff56}, {"Delete", 117, 0xffff}, {"Insert", 114, 0xff63},
    {"KP_Enter", 76, 0xff8d}, {"KP_Divide", 75, 0xffaf}, {"KP_Multiply", 67, 0xffaa}, {"KP_Subtract", 78, 0xffad},
    {"KP_Add", 69, 0xffab},
};

// Deleter that lets unique_ptr close the connection on every exit path, including an assertion's
// early return.
struct Disconnect {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

}  // namespace

TEST(KeyCodeTableOnXvfb, eachVirtualKeyLandsOnTheSameKeyOfTheServersKeymap) {
  REQUIRE_TEST_SERVICE("xvfb");
  // A null display name makes xcb use the DISPLAY environment variable, which points at the test
  // server.
  const std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(nullptr, nullptr));
  // xcb_connect returns a connection object even on failure; only xcb_connection_has_error reveals
  // the problem.
  ASSERT_EQ(xcb_connection_has_error(connection.get()), 0);
  const xcb_setup_t* setup = xcb_get_setup(connection.get());
  const uint8_t first = setup->min_keycode;
  // Inclusive range size: for example min 8 and max 255 give 248 keycodes.
  const uint8_t count = setup->max_keycode - first + 1;
  // The reply is allocated by xcb and must be released with free. With a null error pointer, a
  // failed request just yields a null reply, which the next assertion catches.
  const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping(
      xcb_get_keyboard_mapping_reply(connection.get(), xcb_get_keyboard_mapping(connection.get(), first, count),
                                     nullptr),
      &std::free);
  ASSERT_TRUE(mapping);
  // A flat array holding keysyms_per_keycode entries for each keycode, starting at `first`.
  const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());

  for (const Key& key : keys) {
    const auto x = KeyCodeTranslation::xKeyCode(key.virtualKeyCode);
    ASSERT_TRUE(x) << key.name;
    ASSERT_GE(*x, first) << key.name;
    // The range checks come before the indexing below, so a bad keycode fails the test instead of
    // reading past the array.
    ASSERT_LT(*x - first, count) << key.name;
    // Column 0 of a keycode's row is its keysym without modifiers. For example, with first 8 and 4
    // keysyms per keycode, keycode 38 reads index 120.
    EXPECT_EQ(keysyms[(*x - first) * mapping->keysyms_per_keycode], key.keysym) << key.name;
    // The reverse translation must give back the same virtual code, so the table is one-to-one for
    // these keys.
    EXPECT_EQ(KeyCodeTranslation::virtualKeyCode(*x), key.virtualKeyCode) << key.name;
  }
}
