#include "platform/input/x11/KeyCodeTranslation.h"

#include <linux/input-event-codes.h>

#include <algorithm>

namespace KeyCodeTranslation {

namespace {

constexpr uint32_t fromEvdev(uint32_t evdevCode) { return evdevCode + 8; }

// Pairs by physical position; where the two keyboards differ (Insert is Help,
// Num Lock is the keypad's Clear) the key in the same place stands in.
constexpr KeyPosition positions[] = {
    {fromEvdev(KEY_A), 0},           {fromEvdev(KEY_S), 1},           {fromEvdev(KEY_D), 2},
    {fromEvdev(KEY_F), 3},           {fromEvdev(KEY_H), 4},           {fromEvdev(KEY_G), 5},
    {fromEvdev(KEY_Z), 6},           {fromEvdev(KEY_X), 7},           {fromEvdev(KEY_C), 8},
    {fromEvdev(KEY_V), 9},           {fromEvdev(KEY_102ND), 10},      {fromEvdev(KEY_B), 11},
    {fromEvdev(KEY_Q), 12},          {fromEvdev(KEY_W), 13},          {fromEvdev(KEY_E), 14},
    {fromEvdev(KEY_R), 15},          {fromEvdev(KEY_Y), 16},          {fromEvdev(KEY_T), 17},
    {fromEvdev(KEY_1), 18},          {fromEvdev(KEY_2), 19},          {fromEvdev(KEY_3), 20},
    {fromEvdev(KEY_4), 21},          {fromEvdev(KEY_6), 22},          {fromEvdev(KEY_5), 23},
    {fromEvdev(KEY_EQUAL), 24},      {fromEvdev(KEY_9), 25},          {fromEvdev(KEY_7), 26},
    {fromEvdev(KEY_MINUS), 27},      {fromEvdev(KEY_8), 28},          {fromEvdev(KEY_0), 29},
    {fromEvdev(KEY_RIGHTBRACE), 30}, {fromEvdev(KEY_O), 31},          {fromEvdev(KEY_U), 32},
    {fromEvdev(KEY_LEFTBRACE), 33},  {fromEvdev(KEY_I), 34},          {fromEvdev(KEY_P), 35},
    {fromEvdev(KEY_ENTER), 36},      {fromEvdev(KEY_L), 37},          {fromEvdev(KEY_J), 38},
    {fromEvdev(KEY_APOSTROPHE), 39}, {fromEvdev(KEY_K), 40},          {fromEvdev(KEY_SEMICOLON), 41},
    {fromEvdev(KEY_BACKSLASH), 42},  {fromEvdev(KEY_COMMA), 43},      {fromEvdev(KEY_SLASH), 44},
    {fromEvdev(KEY_N), 45},          {fromEvdev(KEY_M), 46},          {fromEvdev(KEY_DOT), 47},
    {fromEvdev(KEY_TAB), 48},        {fromEvdev(KEY_SPACE), 49},      {fromEvdev(KEY_GRAVE), 50},
    {fromEvdev(KEY_BACKSPACE), 51},  {fromEvdev(KEY_ESC), 53},        {fromEvdev(KEY_F17), 64},
    {fromEvdev(KEY_KPDOT), 65},      {fromEvdev(KEY_KPASTERISK), 67}, {fromEvdev(KEY_KPPLUS), 69},
    {fromEvdev(KEY_NUMLOCK), 71},    {fromEvdev(KEY_VOLUMEUP), 72},   {fromEvdev(KEY_VOLUMEDOWN), 73},
    {fromEvdev(KEY_MUTE), 74},       {fromEvdev(KEY_KPSLASH), 75},    {fromEvdev(KEY_KPENTER), 76},
    {fromEvdev(KEY_KPMINUS), 78},    {fromEvdev(KEY_F18), 79},        {fromEvdev(KEY_F19), 80},
    {fromEvdev(KEY_KPEQUAL), 81},    {fromEvdev(KEY_KP0), 82},        {fromEvdev(KEY_KP1), 83},
    {fromEvdev(KEY_KP2), 84},        {fromEvdev(KEY_KP3), 85},        {fromEvdev(KEY_KP4), 86},
    {fromEvdev(KEY_KP5), 87},        {fromEvdev(KEY_KP6), 88},        {fromEvdev(KEY_KP7), 89},
    {fromEvdev(KEY_F20), 90},        {fromEvdev(KEY_KP8), 91},        {fromEvdev(KEY_KP9), 92},
    {fromEvdev(KEY_YEN), 93},        {fromEvdev(KEY_RO), 94},         {fromEvdev(KEY_KPCOMMA), 95},
    {fromEvdev(KEY_F5), 96},         {fromEvdev(KEY_F6), 97},         {fromEvdev(KEY_F7), 98},
    {fromEvdev(KEY_F3), 99},         {fromEvdev(KEY_F8), 100},        {fromEvdev(KEY_F9), 101},
    {fromEvdev(KEY_F11), 103},       {fromEvdev(KEY_F13), 105},       {fromEvdev(KEY_F16), 106},
    {fromEvdev(KEY_F14), 107},       {fromEvdev(KEY_F10), 109},       {fromEvdev(KEY_F12), 111},
    {fromEvdev(KEY_F15), 113},       {fromEvdev(KEY_INSERT), 114},    {fromEvdev(KEY_HOME), 115},
    {fromEvdev(KEY_PAGEUP), 116},    {fromEvdev(KEY_DELETE), 117},    {fromEvdev(KEY_F4), 118},
    {fromEvdev(KEY_END), 119},       {fromEvdev(KEY_F2), 120},        {fromEvdev(KEY_PAGEDOWN), 121},
    {fromEvdev(KEY_F1), 122},        {fromEvdev(KEY_LEFT), 123},      {fromEvdev(KEY_RIGHT), 124},
    {fromEvdev(KEY_DOWN), 125},      {fromEvdev(KEY_UP), 126},
};

}  // namespace

std::span<const KeyPosition> table() { return positions; }

std::optional<uint16_t> virtualKeyCode(uint32_t xKeyCode) {
  const auto found = std::ranges::find(positions, xKeyCode, &KeyPosition::xKeyCode);
  if (found == std::end(positions)) return std::nullopt;
  return found->virtualKeyCode;
}

std::optional<uint32_t> xKeyCode(uint16_t virtualKeyCode) {
  const auto found = std::ranges::find(positions, virtualKeyCode, &KeyPosition::virtualKeyCode);
  if (found == std::end(positions)) return std::nullopt;
  return found->xKeyCode;
}

}  // namespace KeyCodeTranslation
