#pragma once

// The screens as a test sets them: one 1920 × 1080 main screen unless told.
#include "platform/display/ScreenList.h"

#include <vector>

struct FakeScreenList : ScreenList {
  std::vector<ScreenDescription> list{{1, QStringLiteral("Built-in"), {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}};
  std::vector<ScreenDescription> screens() override { return list; }
};
