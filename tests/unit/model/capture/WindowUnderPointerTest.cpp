// Which window a click while picking would choose.
#include "model/capture/WindowUnderPointer.h"

#include "core/Localization.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks pickableWindowAt, which takes a front-most-first listing, a point, the process id to
// treat as our own and a set of registered window ids, and returns the candidate that a click
// would choose, or nothing. Most rows change one property of the front window so that it no longer
// qualifies, and expect the window behind it to be chosen. Two further tests check the candidate's
// fields and the fallback app name in each language.
constexpr int32_t ownPID = 777;

// A window that qualifies unless a row changes it: owned by process 500 rather than ownPID, on
// screen, and at layer 0.
WindowInfo window(uint32_t id, const QRectF& frame) {
  WindowInfo info;
  info.windowID = id;
  info.ownerPID = 500;
  info.appName = u"Editor"_s;
  info.applicationId = u"editor"_s;
  info.title = u"Notes"_s;
  info.frame = frame;
  info.isOnScreen = true;
  info.layer = 0;
  return info;
}

// Changes a copy and returns it, so shared windows such as back stay as they were.
WindowInfo with(WindowInfo info, const std::function<void(WindowInfo&)>& change) {
  change(info);
  return info;
}

struct PickRow {
  const char* name;
  std::vector<WindowInfo> frontMostFirst;
  QPointF point;
  std::set<uint32_t> ownWindows;
  std::optional<uint32_t> expected;
};

TEST(WindowUnderPointer, picksTheFrontMostQualifyingWindowUnderThePoint) {
  const QRectF frame(100, 100, 400, 300);
  const WindowInfo back = window(2, QRectF(50, 50, 800, 600));
  // Sizes of at least 120 wide and 90 high qualify, with both limits inclusive. A frame's left and
  // top edges are inside it, and its right and bottom edges are outside, so (500, 400) falls
  // through to the window behind.
  const PickRow rows[] = {
      {"the front one of two overlapping", {window(1, frame), back}, {200, 200}, {}, 1},
      {"the one behind where the front one is not", {window(1, frame), back}, {600, 500}, {}, 2},
      {"ours by process id", {with(window(1, frame), [](auto& w) { w.ownerPID = ownPID; }), back}, {200, 200}, {}, 2},
      {"ours by the registry without our process id", {with(window(1, frame), [](auto& w) { w.ownerPID = 0; }), back},
       {200, 200}, {1}, 2},
      {"a panel above the normal windows", {with(window(1, frame), [](auto& w) { w.layer = 1; }), back}, {200, 200}, {}, 2},
      {"an unmapped window", {with(window(1, frame), [](auto& w) { w.isOnScreen = false; }), back}, {200, 200}, {}, 2},
      {"a window without a number", {window(0, frame), back}, {200, 200}, {}, 2},
      {"narrower than 120", {window(1, QRectF(100, 100, 119, 300)), back}, {150, 200}, {}, 2},
      {"lower than 90", {window(1, QRectF(100, 100, 400, 89)), back}, {150, 150}, {}, 2},
      {"exactly 120 by 90", {window(1, QRectF(100, 100, 120, 90)), back}, {150, 150}, {}, 1},
      {"the left and top edges belong to the window", {window(1, frame), back}, {100, 100}, {}, 1},
      {"the right and bottom edges do not", {window(1, frame), back}, {500, 400}, {}, 2},
      {"the desktop", {window(1, frame), back}, {1000, 900}, {}, std::nullopt},
      {"no windows at all", {}, {200, 200}, {}, std::nullopt},
  };
  for (const auto& row : rows) {
    // ownPID is passed for every row, so only the rows that set it make a window ours by process.
    const auto picked = pickableWindowAt(row.frontMostFirst, row.point, ownPID, row.ownWindows);
    EXPECT_EQ(picked ? std::optional(picked->windowID) : std::nullopt, row.expected) << row.name;
  }
}

TEST(WindowCandidateFromList, carriesTheWindowsDescriptionAndRootFrame) {
  // A single qualifying window under the point comes back as a candidate carrying its id, owner,
  // application id, names and frame unchanged.
  const auto picked = pickableWindowAt({window(9, QRectF(100, 200, 400, 300))}, {150, 250}, ownPID, {});
  ASSERT_TRUE(picked);
  EXPECT_EQ(*picked,
            (WindowCandidate{9, 500, u"editor"_s, u"Editor"_s, u"Notes"_s, QRectF(100, 200, 400, 300)}));
}

TEST(WindowCandidateFromList, aWindowWithoutTitleOrOwnerNameIsStillOffered) {
  const WindowInfo anonymous = with(window(9, QRectF(100, 200, 400, 300)), [](auto& w) {
    w.appName.clear();
    w.title.clear();
    w.applicationId.reset();
  });
  // Keeps the caller's language and puts it back once both picks are made.
  const AppLanguage before = L10n::current();
  L10n::setCurrent(AppLanguage::ko);
  const auto picked = pickableWindowAt({anonymous}, {150, 250}, ownPID, {});
  L10n::setCurrent(AppLanguage::en);
  const auto pickedInEnglish = pickableWindowAt({anonymous}, {150, 250}, ownPID, {});
  L10n::setCurrent(before);
  ASSERT_TRUE(picked && pickedInEnglish);
  // An empty app name becomes the localized word for app, the title stays empty, and the label
  // shows the app and the 400×300 size.
  EXPECT_EQ(picked->appName, u"앱"_s);
  EXPECT_EQ(picked->windowTitle, QString());
  EXPECT_FALSE(picked->applicationId);
  EXPECT_EQ(picked->displayLabel(), u"앱 (400×300)"_s);
  EXPECT_EQ(pickedInEnglish->displayLabel(), u"App (400×300)"_s);
}

}  // namespace
