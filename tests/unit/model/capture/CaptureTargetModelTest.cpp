// The capture target part on its own, over a display server, screens and a
// pointer as the test sets them: the mode, picking a window under the
// pointer and following it, the display, the area's size presets and the
// annotation's focus.
#include "IsolatedEnvironment.h"
#include "fakes/FakePointerLocation.h"
#include "fakes/FakeScreenCapture.h"
#include "fakes/FakeScreenList.h"

#include "core/Localization.h"
#include "model/capture/CaptureTargetModel.h"
#include "platform/display/OwnWindowRegistry.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Drives CaptureTargetModel over a screen list, a window listing and a pointer location that each
// test sets before build(), plus a busy flag read through a lambda. The listing is front-most
// first: a window of this process lies over the editor, and a large viewer lies behind both. Hover
// results therefore show both that own windows are skipped and that overlapping windows resolve to
// the front one. Notices, chosen targets and window moves are recorded into lists, and some tests
// count change signals to check that unchanged values are not published again. Korean is the
// default language, and tests that compare English text switch to English.
WindowInfo window(uint32_t id, int32_t pid, const QString& app, const QString& title, const QRectF& frame) {
  WindowInfo info;
  info.windowID = id;
  info.ownerPID = pid;
  info.appName = app;
  info.applicationId = app.toLower();
  info.title = title;
  info.frame = frame;
  info.isOnScreen = true;
  return info;
}

// The one frame fills both frame fields of the description, so either field the model reads gives
// the same rectangle.
ScreenDescription screen(std::optional<uint32_t> id, const QString& name, const QRectF& frame, bool isMain) {
  return {id, name, frame, frame, isMain};
}

// The real process id, so window 12 in SetUp counts as ours by process.
const int32_t ownPID = static_cast<int32_t>(QCoreApplication::applicationPid());
// The point (200, 200) lies inside both the control bar and the editor. The point (1500, 1000)
// lies outside all three listed windows, since the viewer ends at 1200 by 800.
const QPointF overEditor(200, 200);
const QPointF overDesktop(1500, 1000);
const QString pickHint = u"녹화할 창 위에 마우스를 올리고 클릭하세요 (ESC 취소)"_s;
// The candidate expected from window 11; its application id is the app name lower-cased, as
// window() sets it.
const WindowCandidate editor{11, 500, u"editor"_s, u"Editor"_s, u"Notes"_s, QRectF(100, 100, 400, 300)};

using Choice = std::pair<CaptureTargetMode, std::optional<uint32_t>>;

class CaptureTargetPart : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    // Korean, so the hint and selection notices below compare as written.
    L10n::setCurrent(AppLanguage::ko);
    // Front-most first: a control bar of ours over the editor, a viewer
    // behind both.
    screenCapture.content.windows = {
        window(12, ownPID, u"Brivora"_s, u"Control bar"_s, QRectF(150, 150, 300, 200)),
        window(11, 500, u"Editor"_s, u"Notes"_s, QRectF(100, 100, 400, 300)),
        window(13, 600, u"Viewer"_s, u"Slides"_s, QRectF(0, 0, 1200, 800)),
    };
    pointer.location = overEditor;
  }

  CaptureTargetModel& build() {
    // The model holds the test's screen list, window listing and pointer, and reads busy live.
    // Building again in a loop replaces the model, and the connections made to the old one go with
    // it.
    target = std::make_unique<CaptureTargetModel>(screens, screenCapture, pointer, [this] { return busy; });
    QObject::connect(target.get(), &CaptureTargetModel::notice,
                     [this](const QString& message, double) { notices << message; });
    QObject::connect(target.get(), &CaptureTargetModel::targetChosen,
                     [this](CaptureTargetMode mode, std::optional<uint32_t> windowID) {
                       choices.emplace_back(mode, windowID);
                     });
    QObject::connect(target.get(), &CaptureTargetModel::selectedWindowMoved,
                     [this](const QRectF& frame) { moves.push_back(frame); });
    return *target;
  }

  // The id of the hovered window, or nothing when no window is hovered.
  std::optional<uint32_t> hoveredID() const {
    const auto& hovered = target->hoveredWindow();
    return hovered ? std::optional(hovered->windowID) : std::nullopt;
  }

  FakeScreenList screens;
  FakeScreenCapture screenCapture;
  FakePointerLocation pointer;
  bool busy = false;
  std::unique_ptr<CaptureTargetModel> target;
  QStringList notices;
  std::vector<Choice> choices;
  std::vector<QRectF> moves;
};

TEST_F(CaptureTargetPart, windowModeStartsPickingAtOnceWithTheHint) {
  CaptureTargetModel& t = build();

  // Choosing window mode starts picking at once and works out the hover from the current pointer.
  // That skips our own window 12 and lands on the editor.
  t.selectMode(CaptureTargetMode::window);

  EXPECT_EQ(t.targetMode(), CaptureTargetMode::window);
  EXPECT_TRUE(t.isPickingWindowActively());
  EXPECT_FALSE(t.selectedWindow());
  EXPECT_EQ(hoveredID(), 11u) << "our own control bar in front of the editor is never hovered";
  EXPECT_EQ(notices, QStringList{pickHint});
  EXPECT_TRUE(choices.empty()) << "nothing is chosen before a click";
}

TEST_F(CaptureTargetPart, aBusyRecordingKeepsTheModeAndThePicking) {
  CaptureTargetModel& t = build();
  // While busy, every mode change and picking request is ignored, so the mode stays at the initial
  // area mode and nothing is told.
  busy = true;

  t.selectMode(CaptureTargetMode::fullScreen);
  t.selectMode(CaptureTargetMode::window);
  t.beginWindowPicking();

  EXPECT_EQ(t.targetMode(), CaptureTargetMode::area);
  EXPECT_FALSE(t.isPickingWindowActively());
  EXPECT_TRUE(notices.isEmpty());
  EXPECT_TRUE(choices.empty());
}

TEST_F(CaptureTargetPart, fullScreenAndAreaEndPickingAndAreChosen) {
  CaptureTargetModel& t = build();
  t.selectMode(CaptureTargetMode::window);
  notices.clear();

  // Full screen ends picking, drops the hover and tells the user. Area mode does the same
  // silently. Both report the choice with no window.
  t.selectMode(CaptureTargetMode::fullScreen);

  EXPECT_EQ(t.targetMode(), CaptureTargetMode::fullScreen);
  EXPECT_FALSE(t.isPickingWindowActively());
  EXPECT_FALSE(t.hoveredWindow());
  EXPECT_EQ(notices, QStringList{u"전체화면 녹화 모드입니다."_s});

  t.selectMode(CaptureTargetMode::window);
  notices.clear();
  t.selectMode(CaptureTargetMode::area);

  EXPECT_EQ(t.targetMode(), CaptureTargetMode::area);
  EXPECT_FALSE(t.isPickingWindowActively());
  EXPECT_TRUE(notices.isEmpty()) << "the area needs no word";
  EXPECT_EQ(choices, (std::vector<Choice>{{CaptureTargetMode::fullScreen, std::nullopt},
                                          {CaptureTargetMode::area, std::nullopt}}));
}

TEST_F(CaptureTargetPart, escapeReturnsToAreaModeOnlyWithoutAPickedWindow) {
  // Each pass builds a fresh model. A window picked before makes escape keep window mode and the
  // selection; without one, escape falls back to area mode. Neither case raises a notice.
  for (const bool pickedBefore : {false, true}) {
    CaptureTargetModel& t = build();
    if (pickedBefore) {
      t.beginWindowPicking();
      t.confirmHoveredWindowSelection();
    }
    t.beginWindowPicking();
    notices.clear();

    t.cancelWindowPicking();

    EXPECT_EQ(t.targetMode(), pickedBefore ? CaptureTargetMode::window : CaptureTargetMode::area);
    EXPECT_FALSE(t.isPickingWindowActively());
    EXPECT_FALSE(t.hoveredWindow());
    EXPECT_EQ(t.selectedWindow().has_value(), pickedBefore);
    EXPECT_TRUE(notices.isEmpty());
  }
}

TEST_F(CaptureTargetPart, aClickWhereNoWindowQualifiesKeepsPicking) {
  // The pointer starts over the desktop, where no listed window lies.
  pointer.location = overDesktop;
  CaptureTargetModel& t = build();
  t.beginWindowPicking();
  ASSERT_FALSE(t.hoveredWindow());

  // A click on nothing keeps picking going, asks for another click, and chooses nothing.
  t.confirmHoveredWindowSelection();

  EXPECT_TRUE(t.isPickingWindowActively());
  EXPECT_FALSE(t.selectedWindow());
  EXPECT_EQ(notices.last(), u"선택할 창 위에서 다시 클릭해 주세요."_s);
  EXPECT_TRUE(choices.empty());
}

TEST_F(CaptureTargetPart, confirmingPicksTheHoveredWindowAndChoosesIt) {
  CaptureTargetModel& t = build();
  t.beginWindowPicking();

  // Confirming takes the hovered editor. Picking ends, the label with its 400×300 size is told,
  // and window 11 is reported as chosen.
  t.confirmHoveredWindowSelection();

  EXPECT_EQ(t.selectedWindow(), editor);
  EXPECT_EQ(t.selectedWindowID(), 11u);
  EXPECT_FALSE(t.isPickingWindowActively());
  EXPECT_FALSE(t.hoveredWindow());
  EXPECT_EQ(notices.last(), u"선택됨: Editor · Notes (400×300) (이 창의 사운드와 화면을 추적합니다)"_s);
  EXPECT_EQ(choices, (std::vector<Choice>{{CaptureTargetMode::window, 11u}}));
}

TEST_F(CaptureTargetPart, theHoveredWindowFollowsThePointerWithoutRepublishingTheSameWindow) {
  CaptureTargetModel& t = build();
  t.beginWindowPicking();
  ASSERT_EQ(hoveredID(), 11u);
  int published = 0;
  QObject::connect(&t, &CaptureTargetModel::hoveredWindowChanged, [&] { ++published; });

  // Both points lie inside the editor; (120, 120) is above and left of the control bar. Staying on
  // the same window publishes no change.
  t.updateHoveredWindow(QPointF(120, 120));
  t.updateHoveredWindow(QPointF(480, 380));
  EXPECT_EQ(published, 0);
  EXPECT_EQ(hoveredID(), 11u);

  // The point (800, 600) is past the editor but inside the viewer, so the hover moves to window 13
  // with one signal.
  t.updateHoveredWindow(QPointF(800, 600));
  EXPECT_EQ(published, 1);
  EXPECT_EQ(hoveredID(), 13u);

  t.updateHoveredWindow(overDesktop);
  EXPECT_EQ(published, 2);
  EXPECT_FALSE(t.hoveredWindow());
}

TEST_F(CaptureTargetPart, ourRegisteredWindowsAreNeverHoveredEvenWithoutOurProcessID) {
  // A full-screen window with process id 0 is put in front of everything, so only its registry
  // entry can keep it from being hovered.
  screenCapture.content.windows.insert(screenCapture.content.windows.begin(),
                                       window(14, 0, u"Overlay"_s, u""_s, QRectF(0, 0, 1920, 1080)));
  OwnWindowRegistry::shared().add(14);
  CaptureTargetModel& t = build();

  t.beginWindowPicking();

  EXPECT_EQ(hoveredID(), 11u);
  // Taken out of the shared registry again so it does not carry over to other tests.
  OwnWindowRegistry::shared().remove(14);
}

TEST_F(CaptureTargetPart, pointerMovesOutsidePickingAreIgnored) {
  CaptureTargetModel& t = build();
  int published = 0;
  QObject::connect(&t, &CaptureTargetModel::hoveredWindowChanged, [&] { ++published; });

  // With no picking under way, a pointer move neither hovers a window nor signals.
  t.updateHoveredWindow(overEditor);

  EXPECT_EQ(published, 0);
  EXPECT_FALSE(t.hoveredWindow());
}

TEST_F(CaptureTargetPart, aWindowListThatCannotBeReadKeepsTheHoveredWindow) {
  CaptureTargetModel& t = build();
  t.beginWindowPicking();
  ASSERT_EQ(hoveredID(), 11u);
  // From here on the window listing cannot be read.
  screenCapture.contentAvailable = false;

  // A failed listing keeps the editor hovered instead of clearing it, even though the pointer is
  // now over the desktop.
  t.updateHoveredWindow(overDesktop);

  EXPECT_EQ(hoveredID(), 11u);
}

TEST_F(CaptureTargetPart, pickingStartsEvenWhenThePointerCannotBeFound) {
  pointer.location = std::nullopt;
  CaptureTargetModel& t = build();

  // Picking starts and shows the hint even without a pointer location, with no window hovered.
  t.beginWindowPicking();

  EXPECT_TRUE(t.isPickingWindowActively());
  EXPECT_FALSE(t.hoveredWindow());
  EXPECT_EQ(notices, QStringList{pickHint});
}

TEST_F(CaptureTargetPart, thePickedWindowIsFollowedOnlyWhenItReallyMovedAndIsNotBeingPicked) {
  CaptureTargetModel& t = build();
  t.beginWindowPicking();
  t.confirmHoveredWindowSelection();
  const QRectF moved(150, 120, 900, 600);
  // The only listing left is window 11, moved and resized, with an empty title.
  screenCapture.content.windows = {window(11, 500, u"Editor"_s, u""_s, moved)};

  // While picking is under way, following leaves the picked window unchanged.
  t.beginWindowPicking();
  t.followSelectedWindow();
  EXPECT_EQ(t.selectedWindow(), editor) << "a window being picked stays where it was";

  // Cancelling keeps window mode because a window was picked. Following then takes the new frame
  // but keeps the old title, because the listing has none.
  t.cancelWindowPicking();
  t.followSelectedWindow();
  ASSERT_TRUE(t.selectedWindow());
  EXPECT_EQ(t.selectedWindow()->frame, moved);
  EXPECT_EQ(t.selectedWindow()->windowTitle, u"Notes"_s) << "an untitled listing keeps the title";

  int published = 0;
  QObject::connect(&t, &CaptureTargetModel::selectedWindowChanged, [&] { ++published; });
  // Following again at the same frame, and with the window missing from the list, publishes
  // nothing. Only the single real move reaches moves.
  t.followSelectedWindow();
  screenCapture.content.windows.clear();
  t.followSelectedWindow();
  EXPECT_EQ(published, 0) << "neither a window that stayed nor one gone from the list is published";
  EXPECT_EQ(moves, std::vector<QRectF>{moved});
}

TEST_F(CaptureTargetPart, theAnnotationFocusesOnWhatIsRecorded) {
  screens.list = {screen(5, u"Studio"_s, QRectF(0, 0, 1920, 1080), true),
                  screen(7, u"Side"_s, QRectF(1920, 0, 1280, 720), false)};
  CaptureTargetModel& t = build();
  const QRectF area(300, 200, 640, 360);
  // In area mode the focus is the area itself.
  t.setAreaRect(area);
  EXPECT_EQ(t.activeCaptureFocusRect(), area);

  t.setTargetMode(CaptureTargetMode::fullScreen);
  // Full screen focuses on the chosen display's frame. An id that is not listed falls back to the
  // main screen.
  t.setSelectedDisplayID(7);
  EXPECT_EQ(t.activeCaptureFocusRect(), QRectF(1920, 0, 1280, 720));
  t.setSelectedDisplayID(99);
  EXPECT_EQ(t.activeCaptureFocusRect(), QRectF(0, 0, 1920, 1080)) << "an unlisted display: the main screen";

  // Window mode with no picked window falls back to the area; once a window is set, its frame is
  // the focus.
  t.setTargetMode(CaptureTargetMode::window);
  EXPECT_EQ(t.activeCaptureFocusRect(), area) << "no window picked yet";
  t.setSelectedWindow(editor);
  EXPECT_EQ(t.activeCaptureFocusRect(), editor.frame);
}

TEST_F(CaptureTargetPart, areaPresetsFitTheScreenThatHoldsTheArea) {
  struct Row {
    const char* name;
    std::vector<ScreenDescription> screens;
    QRectF area;
    AreaPreset preset;
    QRectF expected;
  };
  const auto laptop = std::vector{screen(1, u"Built-in"_s, QRectF(0, 0, 1440, 900), true)};
  // The second screen lies right of the first, top-aligned and lower: it
  // spans y 0 to 720.
  const auto twoScreens = std::vector{screen(1, u"Main"_s, QRectF(0, 0, 1920, 1080), true),
                                      screen(2, u"Side"_s, QRectF(1920, 0, 1280, 720), false)};
  // Presets keep the old centre and are shrunk to fit the screen, keeping their shape, then pushed
  // inside it. On the 1440×900 screen, the 800×600 area centred at (720, 450) becomes 1440×810 at
  // y 45, or 1280×720 at (80, 90). The corner area centred at (1300, 125) would put 1280×720 at
  // (660, −235), so it is pushed to (160, 0). On the side screen, 9:16 fits 720 high as 405 wide;
  // centred at x 2300 it starts at 2097.5, which rounds to 2098, and y is pushed to 0.
  const Row rows[] = {
      {"a larger preset shrinks to the screen", laptop, QRectF(320, 150, 800, 600), AreaPreset::fhd16x9,
       QRectF(0, 45, 1440, 810)},
      {"a preset that fits keeps its size and the old centre", laptop, QRectF(320, 150, 800, 600), AreaPreset::hd16x9,
       QRectF(80, 90, 1280, 720)},
      {"an area near a corner is pushed inside", laptop, QRectF(1200, 50, 200, 150), AreaPreset::hd16x9,
       QRectF(160, 0, 1280, 720)},
      {"the screen holding most of the area; halves round away from zero", twoScreens, QRectF(2000, 280, 600, 400),
       AreaPreset::shorts9x16, QRectF(2098, 0, 405, 720)},
      {"an area on no screen goes to the main screen", twoScreens, QRectF(5000, 5000, 100, 100), AreaPreset::fhd16x9,
       QRectF(0, 0, 1920, 1080)},
      {"free resizing changes only the preset", laptop, QRectF(320, 150, 800, 600), AreaPreset::free,
       QRectF(320, 150, 800, 600)},
  };
  for (const auto& row : rows) {
    // Each row sets its screens before building a fresh model, so the model sees only that row's
    // screens.
    screens.list = row.screens;
    CaptureTargetModel& t = build();
    t.setAreaRect(row.area);

    t.applyAreaPreset(row.preset);

    EXPECT_EQ(t.selectedAreaPreset(), row.preset) << row.name;
    EXPECT_EQ(t.areaRect(), row.expected) << row.name;
  }
}

TEST_F(CaptureTargetPart, displaysAreListedWithNumberedNamesAndTheirRootFrames) {
  L10n::setCurrent(AppLanguage::en);
  // English, so the unnamed display's fallback name below compares in English.
  screens.list = {screen(5, u"Studio"_s, QRectF(0, 0, 1920, 1080), true),
                  screen(std::nullopt, u"Unknown"_s, QRectF(0, 1080, 800, 600), false),
                  screen(7, u""_s, QRectF(1920, 0, 1280, 720), false)};
  CaptureTargetModel& t = build();

  // The screen without an id is left out. Names carry the 1-based position in the full list, so
  // the unnamed screen third in the list becomes Display 3. The main screen is selected by
  // default.
  const std::vector<DisplayEntry> expected{{5, u"1: Studio"_s, QRectF(0, 0, 1920, 1080)},
                                           {7, u"Display 3"_s, QRectF(1920, 0, 1280, 720)}};
  EXPECT_EQ(t.availableDisplays(), expected);
  EXPECT_EQ(t.selectedDisplayID(), 5u);

  L10n::setCurrent(AppLanguage::ko);
  // Refreshing after the language change renames the unnamed display in Korean.
  t.refreshAvailableDisplays();
  EXPECT_EQ(t.availableDisplays()[1].name, u"모니터 3"_s);
}

TEST_F(CaptureTargetPart, aChosenDisplayStaysWhileListedAndIsReplacedWhenGone) {
  screens.list = {screen(5, u"Studio"_s, QRectF(0, 0, 1920, 1080), true),
                  screen(7, u"Side"_s, QRectF(1920, 0, 1280, 720), false)};
  CaptureTargetModel& t = build();
  t.selectDisplay(7);
  int published = 0;
  QObject::connect(&t, &CaptureTargetModel::selectedDisplayIDChanged, [&] { ++published; });

  // A refresh that still lists display 7 keeps it and publishes nothing.
  t.refreshAvailableDisplays();
  EXPECT_EQ(t.selectedDisplayID(), 7u);
  EXPECT_EQ(published, 0) << "a display still listed is left as it is";

  // Once display 7 is gone, the only listed display, 8, takes its place.
  screens.list = {screen(8, u"Projector"_s, QRectF(0, 0, 1280, 800), true)};
  t.refreshAvailableDisplays();
  EXPECT_EQ(t.selectedDisplayID(), 8u);

  screens.list.clear();
  // With no screens at all, the list empties and no display is selected.
  t.refreshAvailableDisplays();
  EXPECT_TRUE(t.availableDisplays().empty());
  EXPECT_FALSE(t.selectedDisplayID());
}

TEST_F(CaptureTargetPart, choosingADisplayIsToldOnlyForAListedOne) {
  screens.list = {screen(5, u"Studio"_s, QRectF(0, 0, 1920, 1080), true)};
  CaptureTargetModel& t = build();
  struct Row {
    AppLanguage language;
    uint32_t id;
    QStringList told;
  };
  const Row rows[] = {
      {AppLanguage::ko, 5, {u"전체화면 대상 모니터 변경: 1: Studio"_s}},
      {AppLanguage::en, 5, {u"Full Screen target: 1: Studio"_s}},
      {AppLanguage::en, 99, {}},
  };
  for (const auto& row : rows) {
    L10n::setCurrent(row.language);
    notices.clear();

    // The id is taken even when it is not listed, but only a listed display is told, in the
    // current language. The target mode stays at area.
    t.selectDisplay(row.id);

    EXPECT_EQ(t.selectedDisplayID(), row.id);
    EXPECT_EQ(notices, row.told);
    EXPECT_EQ(t.targetMode(), CaptureTargetMode::area);
  }
}

TEST_F(CaptureTargetPart, theShortDisplayBadgeCountsFromOne) {
  screens.list = {screen(5, u"Studio"_s, QRectF(0, 0, 1920, 1080), true),
                  screen(7, u"Side"_s, QRectF(1920, 0, 1280, 720), false)};
  CaptureTargetModel& t = build();
  struct Row {
    std::optional<uint32_t> selected;
    AppLanguage language;
    QString badge;
  };
  // The badge counts the selected display's position from 1. No selection and an unlisted id both
  // read as the first display.
  const Row rows[] = {
      {std::nullopt, AppLanguage::en, u"Disp 1"_s}, {std::nullopt, AppLanguage::ko, u"모니터 1"_s},
      {7, AppLanguage::en, u"Disp 2"_s},            {7, AppLanguage::ko, u"모니터 2"_s},
      {99, AppLanguage::en, u"Disp 1"_s},
  };
  for (const auto& row : rows) {
    L10n::setCurrent(row.language);
    t.setSelectedDisplayID(row.selected);
    EXPECT_EQ(t.currentDisplayShortBadge(), row.badge);
  }
}

}  // namespace
