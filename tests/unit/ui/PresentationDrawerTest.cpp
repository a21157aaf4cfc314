/*
 * Tests the presentation drawer QML component and its place in the control bar. drawerView builds
 * an inline scene that pairs the drawer with a ControlBarState frame, at a fixed width or at the
 * drawer's own implicit width. loadDrawer loads that scene into a ViewFixture. The helpers reach
 * each button's label, symbol, background and border, and expectLook compares their colours in one
 * call. Tests flip model state (palette, overlay chips, watermark, recording state, language),
 * settle, and then check labels, looks, sizes and window requests. The second fixture loads the
 * whole ControlBar to check when the drawer row is shown.
 */
#include <functional>

#include "ViewFixture.h"
#include "overlay/presentation/PresentationOverlayController.h"
#include "model/session/SessionModel.h"

using namespace Qt::StringLiterals;

namespace {

const QColor yellow = rgba(1.0, 0.84, 0.04);
const QColor clear = rgba(0, 0, 0, 0);

// The drawer with the bar frame its close button needs, `width` wide, or
// as narrow as it can be for width 0.
QByteArray drawerView(int width) {
  // Width 0 binds the root to the drawer's implicit width, so the drawer lays out at its
  // narrowest; any positive width is written into the QML as a number.
  const QByteArray widthValue = width > 0 ? QByteArray::number(width) : QByteArrayLiteral("drawer.implicitWidth");
  return QByteArrayLiteral(R"(
import QtQuick
import Brivora.Ui
Item {
    id: root
    required property QtObject vm
    implicitWidth: )") +
         widthValue + QByteArrayLiteral(R"(
    implicitHeight: drawer.implicitHeight
    ControlBarState {
        id: barFrame
        model: root.vm
    }
    PresentationDrawer {
        id: drawer
        width: parent.width
        vm: root.vm
        frame: barFrame
    }
}
)");
}

class PresentationDrawerTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    model->preferences().setLanguage(AppLanguage::en);
    // Clears any status toast left in the session, so each test starts from the same bar state.
    model->session().setStatusToastMessage(std::nullopt);
  }
  void loadDrawer(int width = 1000) { ASSERT_NO_FATAL_FAILURE(loadInline(drawerView(width))); }

  PresentationOverlayController& overlay() const { return model->presentationOverlay(); }
  // Each button exposes its background item as a property; the border is a grouped object on that
  // item and is read through QObject properties.
  QQuickItem* background(const char* button) const { return item(button)->property("background").value<QQuickItem*>(); }
  QObject* border(const char* button) const { return background(button)->property("border").value<QObject*>(); }
  QString label(const char* button) const { return text(button, "label"); }
  QColor labelColour(const char* button) const { return colour(item("label", item(button))); }
  QColor symbolColour(const char* button) const { return colour(item("symbol", item(button))); }

  struct Look {
    QColor foreground, fill, outline;
    double outlineWidth;
  };
  // The label and the symbol must share one foreground colour. The border colour is compared only
  // when the outline has a width, so a Look with width 0 leaves it unchecked.
  void expectLook(const char* button, const Look& look) const {
    EXPECT_THAT(labelColour(button), IsColour(look.foreground)) << button;
    EXPECT_THAT(symbolColour(button), IsColour(look.foreground)) << button;
    EXPECT_THAT(colour(background(button)), IsColour(look.fill)) << button;
    EXPECT_DOUBLE_EQ(border(button)->property("width").toDouble(), look.outlineWidth) << button;
    if (look.outlineWidth > 0) {
      EXPECT_THAT(border(button)->property("color").value<QColor>(), IsColour(look.outline)) << button;
    }
  }
};

TEST_F(PresentationDrawerTest, ThePaletteButtonOpensAndClosesThePalette) {
  struct Case {
    QString english, korean;
    Look look;
  };
  // Closed shows white text on a dim translucent fill, and open shows black on yellow; neither
  // state has an outline.
  const Case closed{
      u"Open Drawing Bar"_s, u"형광펜·레이저 판서 열기"_s, {white(1), rgba(0.45, 0.34, 0.08, 0.65), {}, 0}};
  const Case open{u"Hide Drawing Bar"_s, u"판서 팔레트 닫기"_s, {rgba(0, 0, 0), yellow, {}, 0}};
  ASSERT_NO_FATAL_FAILURE(loadDrawer());
  ASSERT_FALSE(overlay().isDrawingToolbarOpen());
  // Each pass checks the current state in both languages and then clicks. The three passes
  // therefore check closed, open and closed, and end after a third click.
  for (const Case& c : {closed, open, closed}) {
    EXPECT_EQ(label("paletteButton"), c.english);
    expectLook("paletteButton", c.look);
    model->preferences().setLanguage(AppLanguage::ko);
    settle();
    EXPECT_EQ(label("paletteButton"), c.korean);
    model->preferences().setLanguage(AppLanguage::en);
    settle();
    click("paletteButton");
    settle();
  }
  // Three clicks: open, closed, open.
  EXPECT_TRUE(overlay().isDrawingToolbarOpen());
}

TEST_F(PresentationDrawerTest, ThePaletteButtonFollowsThePaletteToggledElsewhere) {
  ASSERT_NO_FATAL_FAILURE(loadDrawer());
  // As the shortcut and the status menu do.
  model->live().toggleLiveDrawingPalette();
  settle();
  EXPECT_EQ(label("paletteButton"), u"Hide Drawing Bar"_s);
  overlay().setDrawingToolbarOpen(false);
  settle();
  EXPECT_EQ(label("paletteButton"), u"Open Drawing Bar"_s);
}

TEST_F(PresentationDrawerTest, EachChipFlipsItsSwitchAndIsLitWhileOn) {
  struct Case {
    const char* chip;
    QString symbol, english, korean;
    std::function<bool()> isOn;
    std::function<void(bool)> set;
  };
  // Each case pairs a chip with a getter on the overlay controller and a setter on the live
  // controller. The test can then check both the click path and the model-to-view path.
  const Case cases[] = {
      {"clickRippleChip", u"target"_s, u"Click Ripple"_s, u"클릭 파동"_s,
       [this] { return overlay().isClickRippleEnabled(); }, [this](bool on) { model->live().setClickRipple(on); }},
      {"cursorHaloChip", u"circle.dashed.inset.filled"_s, u"Cursor Halo"_s, u"포인터 형광원"_s,
       [this] { return overlay().isCursorHaloEnabled(); }, [this](bool on) { model->live().setCursorHalo(on); }},
      {"keystrokeChip", u"command.square.fill"_s, u"Keystroke HUD"_s, u"단축키 표시"_s,
       [this] { return overlay().isKeystrokeHUDEnabled(); }, [this](bool on) { model->live().setKeystrokeHUD(on); }},
  };
  const Look off{white(0.85), white(0.08), white(0.12), 1};
  // On shows yellow text with a translucent yellow fill and outline, and off shows near-white on
  // dark grey. Both keep an outline 1 wide.
  const Look on{yellow, rgba(1.0, 0.84, 0.04, 0.18), rgba(1.0, 0.84, 0.04, 0.75), 1};
  ASSERT_NO_FATAL_FAILURE(loadDrawer());
  for (const Case& c : cases) {
    // From each starting state, two clicks must flip the switch and then restore it, with the look
    // following each time.
    for (const bool startsOn : {false, true}) {
      c.set(startsOn);
      settle();
      EXPECT_EQ(item("symbol", item(c.chip))->property("name").toString(), c.symbol);
      EXPECT_EQ(label(c.chip), c.english);
      expectLook(c.chip, startsOn ? on : off);

      click(c.chip);
      settle();
      EXPECT_EQ(c.isOn(), !startsOn) << c.chip;
      expectLook(c.chip, startsOn ? off : on);
      click(c.chip);
      settle();
      EXPECT_EQ(c.isOn(), startsOn) << c.chip;
      expectLook(c.chip, startsOn ? on : off);
    }
    model->preferences().setLanguage(AppLanguage::ko);
    settle();
    EXPECT_EQ(label(c.chip), c.korean);
    model->preferences().setLanguage(AppLanguage::en);
  }
}

TEST_F(PresentationDrawerTest, TheWatermarkButtonShowsTheSwitchAndOpensItsSettingsTab) {
  int settingsRequests = 0;
  // Replaces the settings-window callback with a counter, so the click below can be counted.
  model->onRequestOpenSettingsWindow = [&] { ++settingsRequests; };
  ASSERT_NO_FATAL_FAILURE(loadDrawer());
  EXPECT_EQ(label("watermarkButton"), u"Watermark…"_s);
  expectLook("watermarkButton", {white(0.86), white(0.09), {}, 0});

  // Switched on in the settings window: the drawer follows without reopening.
  WatermarkConfig config = model->preferences().watermarkConfig();
  config.isEnabled = true;
  model->preferences().setWatermarkConfig(config);
  settle();
  EXPECT_EQ(label("watermarkButton"), u"Logo ON"_s);
  expectLook("watermarkButton", {yellow, white(0.09), {}, 0});
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(label("watermarkButton"), u"워터마크 ON"_s);
  // Disabled in Korean shows the settings label, so the test checks both labels across the two
  // languages.
  config.isEnabled = false;
  model->preferences().setWatermarkConfig(config);
  settle();
  EXPECT_EQ(label("watermarkButton"), u"워터마크 설정…"_s);

  click("watermarkButton");
  EXPECT_EQ(settingsRequests, 1);
  // One click asks for the settings window once and sets tab index 3 as the tab the window is to
  // show.
  EXPECT_EQ(model->preferences().requestedSettingsTabIndex(), 3);
}

TEST_F(PresentationDrawerTest, NoButtonIsEverDisabledAndTrimOpensTheLibraryInEveryState) {
  int libraryRequests = 0;
  model->onRequestOpenLibraryWindow = [&] { ++libraryRequests; };
  ASSERT_NO_FATAL_FAILURE(loadDrawer());
  const char* buttons[] = {"paletteButton",   "clickRippleChip", "cursorHaloChip",      "keystrokeChip",
                           "watermarkButton", "trimButton",      "collapseDrawerButton"};
  int expectedRequests = 0;
  // Every recording state, including the in-between starting and stopping states, must keep all
  // seven buttons enabled.
  for (const RecordingState state : {RecordingState::idle, RecordingState::starting, RecordingState::recording,
                                     RecordingState::paused, RecordingState::stopping}) {
    model->session().setRecordingState(state);
    settle();
    for (const char* button : buttons) EXPECT_TRUE(item(button)->isEnabled()) << button;
    click("trimButton");
    // The request count rises by exactly one per state, from 1 to 5.
    EXPECT_EQ(libraryRequests, ++expectedRequests) << static_cast<int>(state);
  }
  EXPECT_EQ(label("trimButton"), u"Trim & AI .srt"_s);
  EXPECT_THAT(labelColour("trimButton"), IsColour(rgba(0.86, 0.72, 1.0)));
  EXPECT_THAT(colour(background("trimButton")), IsColour(rgba(0.75, 0.35, 0.95, 0.24)));
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(label("trimButton"), u"컷편집 · AI자막"_s);
}

TEST_F(PresentationDrawerTest, TheButtonsShareOneBuildWithTheirOwnSizes) {
  struct Case {
    const char* button;
    QString symbol;
    int symbolPixels, labelPixels;
    QFont::Weight weight;
    double spacing, sidePadding;
  };
  const Case cases[] = {
      {"paletteButton", u"highlighter"_s, 12, 12, QFont::Bold, 5, 12},
      {"clickRippleChip", u"target"_s, 12, 11, QFont::Bold, 5, 10},
      {"watermarkButton", u"seal.fill"_s, 12, 11, QFont::DemiBold, 4, 10},
      {"trimButton", u"captions.bubble.fill"_s, 12, 11, QFont::Bold, 4, 10},
  };
  ASSERT_NO_FATAL_FAILURE(loadDrawer());
  for (const Case& c : cases) {
    QQuickItem* button = item(c.button);
    QQuickItem* symbol = item("symbol", button);
    QQuickItem* label = item("label", button);
    QQuickItem* content = label->parentItem();
    EXPECT_EQ(symbol->property("name").toString(), c.symbol) << c.button;
    EXPECT_EQ(symbol->property("font").value<QFont>().pixelSize(), c.symbolPixels) << c.button;
    const QFont font = label->property("font").value<QFont>();
    EXPECT_EQ(font.pixelSize(), c.labelPixels) << c.button;
    EXPECT_EQ(font.weight(), c.weight) << c.button;
    EXPECT_DOUBLE_EQ(content->property("spacing").toDouble(), c.spacing) << c.button;
    // The layout gives whole pixels.
    EXPECT_NEAR((button->width() - content->width()) / 2, c.sidePadding, 0.5) << c.button;
    EXPECT_DOUBLE_EQ(button->height(), 44) << c.button;
    EXPECT_DOUBLE_EQ(background(c.button)->property("radius").toDouble(), 11) << c.button;
  }
}

TEST_F(PresentationDrawerTest, TheCloseButtonComesLastAfterAGapOfAtLeastFourPoints) {
  // Width 0 lays the drawer out at its narrowest, and 1400 leaves spare room. In both cases a gap
  // of at least 4 must remain between trim and close.
  for (const int width : {0, 1400}) {
    ASSERT_NO_FATAL_FAILURE(loadDrawer(width));
    const QQuickItem* trim = item("trimButton");
    const QQuickItem* close = item("collapseDrawerButton");
    const double trimEnd = trim->mapToScene({trim->width(), 0}).x();
    const double closeStart = close->mapToScene({0, 0}).x();
    EXPECT_GE(closeStart - trimEnd, 4) << width;
    if (width > 0) {
      // With a fixed width, the close button must end exactly at the root's right edge.
      EXPECT_DOUBLE_EQ(closeStart + close->width(), width);
    }
  }
}

class PresentationDrawerInBarTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // Loads the whole control bar, so the drawer's visibility depends on the bar's active-drawer
    // mode.
    ASSERT_NO_FATAL_FAILURE(load(u"ControlBar.qml"_s));
  }
};

TEST_F(PresentationDrawerInBarTest, TheBarShowsTheDrawerOnlyForItsModeAndItsCloseButtonClosesIt) {
  // No mode other than presentation may show the presentation row.
  for (const ControlDrawerMode drawer : {ControlDrawerMode::none, ControlDrawerMode::audioMixer,
                                         ControlDrawerMode::microphone, ControlDrawerMode::liveStream}) {
    model->session().setActiveDrawer(drawer);
    settle();
    EXPECT_FALSE(shown("expandedPresentationRow")) << static_cast<int>(drawer);
  }
  model->session().setActiveDrawer(ControlDrawerMode::presentation);
  settle();
  ASSERT_TRUE(shown("expandedPresentationRow"));
  // The close button is looked up inside the row, so the drawer's own button is the one clicked.
  click(item("collapseDrawerButton", item("expandedPresentationRow")));
  settle();
  // Closing sets the active drawer back to none, which in turn hides the row.
  EXPECT_EQ(model->session().activeDrawer(), ControlDrawerMode::none);
  EXPECT_FALSE(shown("expandedPresentationRow"));
}

}  // namespace
