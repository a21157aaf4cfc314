/*
 * Drives the live setup window through the shell's window owner, with the workspace unlocked, a
 * full-screen capture target and English texts. Helpers find QML items by object name with a
 * depth-first search, scroll the cards so a target is on screen, and only then synthesise clicks
 * and key presses; configure changes the live model's config directly. Tests check that each
 * control reaches the live model's config, the persisted settings, the fake password store or the
 * engine's visual options, and that every text follows the language. Clicks and typing need the
 * target visible, and typing also needs it to take focus.
 */
#include "QtTextPrinters.h"
#include "ShellFixture.h"

#include "core/SettingsStore.h"
#include "live/LiveSettings.h"
#include "model/session/SessionModel.h"
#include "model/shortcuts/ShortcutManager.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

// The password-store items under which the two destinations' stream keys are expected to be
// written.
const FakePasswordStore::Item primaryItem{u"com.brivora.secrets.v2"_s, u"primaryStreamKey"_s};
const FakePasswordStore::Item secondaryItem{u"com.brivora.secrets.v2"_s, u"secondaryStreamKey"_s};

// The live setup window opened through the shell's window owner, with the
// workspace unlocked, in English unless a test switches.
class LiveSetupWindowTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // Unlocked before the window opens.
    model->startupGate().setIsWorkspaceUnlocked(true);
    model->preferences().setLanguage(AppLanguage::en);
    model->captureTarget().setTargetMode(CaptureTargetMode::fullScreen);
    ASSERT_NO_FATAL_FAILURE(open());
  }

  // Called again after closeWindow to reopen the same window.
  void open() {
    windows->openLiveSetupWindow();
    setup = windows->window(SecondaryWindowKind::liveSetup);
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(setup));
    settle();
  }
  // A short fixed spin after each change so bindings and queued signals have landed before checks.
  static void settle() { ModelHarness::spin(20); }

  // Read, change, write back: only the fields `change` touches differ from the current config.
  void configure(const std::function<void(LiveStreamConfig&)>& change) {
    LiveStreamConfig config = model->live().liveConfig();
    change(config);
    model->live().setLiveConfig(config);
    settle();
  }

  // Every match under `within`, or under the root when it is null, in depth-first order and
  // whether visible or not.
  QList<QQuickItem*> items(const char* objectName, QQuickItem* within = nullptr) const {
    QList<QQuickItem*> found;
    collect(within ? within : setup->rootObject(), QString::fromLatin1(objectName), found);
    return found;
  }
  QQuickItem* item(const char* objectName, QQuickItem* within = nullptr) const {
    const QList<QQuickItem*> found = items(objectName, within);
    return found.isEmpty() ? nullptr : found.first();
  }
  bool shown(const char* objectName) const {
    QQuickItem* found = item(objectName);
    return found && found->isVisible();
  }
  QString text(const char* objectName, const char* property = "text") const {
    QQuickItem* found = item(objectName);
    // "<missing>" rather than an empty string, so a missing item cannot pass an expectation of
    // empty text.
    return found ? found->property(property).toString() : u"<missing>"_s;
  }
  QString text(const char* itemName, const char* textName, const char* property) const {
    QQuickItem* found = item(textName, item(itemName));
    return found ? found->property(property).toString() : u"<missing>"_s;
  }
  // Titles in tree order; selectedOnly keeps only chips whose "selected" property is true.
  QStringList chipTitles(const char* chipName, bool selectedOnly = false) const {
    QStringList titles;
    for (QQuickItem* chip : items(chipName))
      if (!selectedOnly || chip->property("selected").toBool()) titles << chip->property("title").toString();
    return titles;
  }
  void clickItem(QQuickItem* target) {
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->isVisible()) << target->objectName().toStdString();
    // The cards scroll: bring the item into the visible band first.
    ensureVisible(target);
    QTest::mouseClick(setup, Qt::LeftButton, {}, target->mapToScene({target->width() / 2, target->height() / 2}).toPoint());
    settle();
  }
  void clickItem(const char* objectName) { clickItem(item(objectName)); }
  void clickChip(const char* chipName, const QString& title) {
    for (QQuickItem* chip : items(chipName))
      if (chip->property("title").toString() == title) return clickItem(chip);
    FAIL() << "no chip " << title.toStdString();
  }
  // Clicks into the field, selects what it holds and types `typed` over it,
  // one key at a time, waiting after each for `afterEachKey`.
  void typeInto(const char* field, const QString& typed, const std::function<bool(const QString&)>& afterEachKey = {}) {
    QQuickItem* target = item(field);
    ASSERT_NO_FATAL_FAILURE(clickItem(target));
    ASSERT_TRUE(target->hasActiveFocus()) << field;
    QTest::keyClick(setup, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(setup, Qt::Key_Delete);
    settle();
    for (qsizetype i = 0; i < typed.size(); ++i) {
      typeText(typed.mid(i, 1));
      if (afterEachKey) {
        ASSERT_TRUE(ModelHarness::spinUntil([&] { return afterEachKey(typed.left(i + 1)); }))
            << typed.left(i + 1).toStdString();
      }
    }
    settle();
  }
  // Key presses through the window, for plain ASCII text.
  void typeText(const QString& text) {
    for (QChar character : text) QTest::keyClick(setup, character.toLatin1());
  }
  void setClipboard(QMimeData* data) {
    // The clipboard takes ownership of the QMimeData, which is why callers allocate it with new.
    QGuiApplication::clipboard()->setMimeData(data);
    settle();
  }
  void setClipboardText(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    setClipboard(data);
  }
  bool keyShownInClear(const char* field) const {
    return item(field)->property("echoMode").toInt() == 0;  // TextInput.Normal
  }
  QString eyeSymbol(const char* button) const { return item(button)->property("symbol").toString(); }
  void closeWindow() {
    setup->close();
    settle();
    // Closing must hide the window.
    ASSERT_FALSE(setup->isVisible());
  }

  SecondaryWindow* setup = nullptr;

 private:
  // Only items inside the cards' flickable are scrolled; an item already wholly within the visible
  // area is left as it is.
  void ensureVisible(QQuickItem* target) {
    QQuickItem* scroll = item("cards");
    auto* flickable = scroll->property("contentItem").value<QQuickItem*>();
    if (!flickable || !flickable->isAncestorOf(target)) return;
    const QRectF area = scroll->mapRectToScene(QRectF(0, 0, scroll->width(), scroll->height()));
    const QRectF box = target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
    if (area.contains(box)) return;
    // Puts the target's top 10 px below the visible top, clamped at zero: contentY 0, box top 700
    // and area top 60 give 630.
    const double y = flickable->property("contentY").toDouble() + box.top() - area.top() - 10;
    flickable->setProperty("contentY", std::max(0.0, y));
    settle();
  }
  static void collect(QQuickItem* parent, const QString& objectName, QList<QQuickItem*>& found) {
    // A null parent yields no matches.
    if (!parent) return;
    for (QQuickItem* child : parent->childItems()) {
      if (child->objectName() == objectName) found.append(child);
      collect(child, objectName, found);
    }
  }
};

// Minimum and maximum size equal the size, so the window cannot be resized; closing and reopening
// hands back the same window and root object.
TEST_F(LiveSetupWindowTest, TheWindowIsMadeOnceAtItsFixedSizeAndKept) {
  EXPECT_EQ(setup->size(), QSize(680, 610));
  EXPECT_EQ(setup->minimumSize(), QSize(680, 610));
  EXPECT_EQ(setup->maximumSize(), QSize(680, 610));
  EXPECT_EQ(setup->title(), AppBrand::fullName + u" — Live Broadcast Setup"_s);
  const QQuickItem* view = setup->rootObject();
  closeWindow();
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(windows->window(SecondaryWindowKind::liveSetup), setup);
  EXPECT_EQ(setup->rootObject(), view);
}

TEST_F(LiveSetupWindowTest, EveryTextFollowsTheLanguageAtOnce) {
  struct Texts {
    QString title, subtitle, tip, start;
    QStringList cards;
    QString dualSwitch, dualHint, backup, mute;
    QStringList bitrates, corners, primaryChips;
    QString keyPrompt;
  };
  const Texts english{
      u"One-Click Live Broadcast Setup"_s,
      u"Paste your Stream Key once — go live anytime in 1 click directly from the floating bar."_s,
      u"Tip: Press [%1] anytime during a broadcast to instantly toggle Privacy Shield!"_s,
      u"Go Live Now"_s,
      {u"1. Broadcast Platform & Stream Key"_s, u"2. Dual Simulcast (Stream to 2 Platforms at Once)"_s,
       u"3. Local MP4 Simul-Recording & Stream Bitrate"_s, u"4. Privacy Shield Message & Circular Webcam PIP"_s},
      u"Off"_s,
      u"Encodes once and streams simultaneously to two platforms with minimal CPU usage."_s,
      u"Automatically save a full-quality local MP4/MOV backup while streaming live (Recommended)"_s,
      u"Also mute outgoing audio while Privacy Shield is active"_s,
      {u"Stable (2,500 kbps · Wi-Fi)"_s, u"Standard HD (4,500 kbps · 1080p)"_s, u"Ultra HD (6,500 kbps · Fast Net)"_s},
      {u"↘ Bottom-Right"_s, u"↙ Bottom-Left"_s, u"↗ Top-Right"_s, u"↖ Top-Left"_s},
      {u"YouTube"_s, u"CHZZK"_s, u"SOOP"_s, u"Twitch"_s, u"Custom RTMP"_s},
      u"Paste your Stream Key here"_s};
  const Texts korean{
      u"원클릭 라이브 송출 설정"_s,
      u"최초 1회 스트림 키만 붙여넣어 두면, 다음부터는 리모컨에서 [라이브] 버튼 한 번으로 방송이 켜집니다."_s,
      u"단축키 팁: 방송 도중 [%1] 키를 누르면 즉시 화면이 가려집니다!"_s,
      u"지금 바로 라이브 시작"_s,
      {u"1. 방송 플랫폼 선택 & 스트림 키 입력"_s, u"2. 2개 플랫폼 동시 송출 (예: 유튜브 + 치지직)"_s,
       u"3. 원본 동시 녹화 백업 & 송출 화질"_s, u"4. [🙈 화면 가림] 대기 문구 & 동그란 웹캠(PIP) 설정"_s},
      u"꺼짐"_s,
      u"켜두면 추가 인코딩 부담 없이 한 번의 인코딩으로 두 방송국에 동시에 화면을 송출합니다."_s,
      u"라이브 송출과 동시에 내 컴퓨터 저장 폴더에도 깨끗한 원본 영상(MP4/MOV) 자동 백업하기 (강력 추천)"_s,
      u"화면 가림이 켜져 있는 동안 방송 소리(컴퓨터 소리·마이크)도 함께 음소거하기"_s,
      {u"안정형 (2,500 kbps · 와이파이 권장)"_s, u"고화질 표준 (4,500 kbps · FHD 권장)"_s,
       u"초고화질 (6,500 kbps · 유선랜 권장)"_s},
      {u"↘ 우측 하단"_s, u"↙ 좌측 하단"_s, u"↗ 우측 상단"_s, u"↖ 좌측 상단"_s},
      {u"YouTube"_s, u"치지직"_s, u"SOOP(아프리카)"_s, u"Twitch"_s, u"직접입력(RTMP)"_s},
      u"유튜브/치지직 스튜디오의 스트림 키 붙여넣기"_s};
  const char* cards[] = {"primaryPlatformCard", "dualStreamCard", "backupAndQualityCard", "shieldAndWebcamCard"};
  // Switched from the window's own language switch, as a user would.
  for (const auto& [segment, texts] : {std::pair{"languageSegment_ko", &korean}, std::pair{"languageSegment_en", &english}}) {
    ASSERT_NO_FATAL_FAILURE(clickItem(segment));
    // Read after each switch because the shortcut's label is translated too.
    const QString label = model->shortcutManager().shortcutLabel(ShortcutAction::togglePrivacyShield);
    EXPECT_EQ(text("title"), texts->title);
    EXPECT_EQ(text("subtitle"), texts->subtitle);
    EXPECT_EQ(text("shortcutTip"), texts->tip.arg(label));
    EXPECT_EQ(text("startButton", "label", "text"), texts->start);
    for (size_t i = 0; i < std::size(cards); ++i)
      EXPECT_EQ(text(cards[i], "cardTitle", "text"), texts->cards[static_cast<qsizetype>(i)]);
    EXPECT_EQ(text("dualSwitch", "label", "text"), texts->dualSwitch);
    EXPECT_EQ(text("dualHint"), texts->dualHint);
    EXPECT_EQ(text("backupCheck", "label", "text"), texts->backup);
    EXPECT_EQ(text("muteCheck", "label", "text"), texts->mute);
    EXPECT_EQ(item("bitratePicker")->property("model").toStringList(), texts->bitrates);
    EXPECT_EQ(chipTitles("cornerChip"), texts->corners);
    EXPECT_EQ(chipTitles("primaryPlatformChip"), texts->primaryChips);
    EXPECT_EQ(text("primaryKeyField", "placeholderText"), texts->keyPrompt);
  }
  // The window title stays in English after both switches.
  EXPECT_EQ(setup->title(), AppBrand::fullName + u" — Live Broadcast Setup"_s);
}

TEST_F(LiveSetupWindowTest, TheTipNamesTheShieldShortcutOrNone) {
  EXPECT_FALSE(text("shortcutTip").contains(u"None"_s));
  // With no binding the tip shows the "None" placeholder in English and its Korean counterpart.
  model->shortcutManager().clearBinding(ShortcutAction::togglePrivacyShield);
  settle();
  EXPECT_EQ(text("shortcutTip"), u"Tip: Press [None] anytime during a broadcast to instantly toggle Privacy Shield!"_s);
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(text("shortcutTip"), u"단축키 팁: 방송 도중 [미지정] 키를 누르면 즉시 화면이 가려집니다!"_s);
}

// The footer holds only one button: start when not live, enabled only when the first key has some
// non-space character; end whenever live, with or without a key.
TEST_F(LiveSetupWindowTest, TheFooterShowsOneButtonByTheKeyAndTheBroadcast) {
  struct Case {
    const char* name;
    QString key;
    bool live;
    const char* button;
    QString label;
    bool enabled;
  };
  const Case cases[] = {
      {"no key", {}, false, "startButton", u"Go Live Now"_s, false},
      {"white space and line breaks", u"  \n\t \n"_s, false, "startButton", u"Go Live Now"_s, false},
      {"three letters between spaces", u"  abc  "_s, false, "startButton", u"Go Live Now"_s, true},
      {"live without a key", {}, true, "endButton", u"End Broadcast"_s, true},
      {"live with a key", u"abc"_s, true, "endButton", u"End Broadcast"_s, true},
  };
  for (const Case& c : cases) {
    configure([&](LiveStreamConfig& config) {
      config.destinations[0].streamKey = c.key;
      // The second key and dual streaming are set in every case, so the start button depends on
      // the first key alone.
      config.destinations[1].streamKey = u"second"_s;  // never makes up for a missing first key
      config.enableDualStream = true;
    });
    model->live().setIsLiveStreaming(c.live);
    settle();
    // items() also finds hidden items, so a sum of one means the other button is not in the tree
    // at all.
    EXPECT_EQ(items("startButton").size() + items("endButton").size(), 1) << c.name;
    ASSERT_NE(item(c.button), nullptr) << c.name;
    EXPECT_EQ(text(c.button, "label", "text"), c.label) << c.name;
    EXPECT_EQ(item(c.button)->isEnabled(), c.enabled) << c.name;
  }
  // Leaves the model not live for the fixture's teardown.
  model->live().setIsLiveStreaming(false);
}

TEST_F(LiveSetupWindowTest, StartAndEndGoThroughTheModel) {
  configure([](LiveStreamConfig& config) {
    config.destinations[0].streamKey = u"live-abc"_s;
    // The local backup is switched off for this run.
    config.recordLocalBackupWhileLive = false;
  });
  ASSERT_NO_FATAL_FAILURE(clickItem("startButton"));
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return model->live().isLiveStreaming(); }));
  settle();
  EXPECT_EQ(text("endButton", "label", "text"), u"End Broadcast"_s);
  ASSERT_NO_FATAL_FAILURE(clickItem("endButton"));
  // Ending is complete only once streaming has stopped and the session is back to idle.
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return !model->live().isLiveStreaming() && model->session().recordingState() == RecordingState::idle; }));
  settle();
  EXPECT_EQ(text("startButton", "label", "text"), u"Go Live Now"_s);
}

// A platform chip writes its default server address into the field and config, even over an edited
// one; the custom chip keeps whatever address is there, typed or left by the previous platform,
// and the two destinations keep separate settings.
TEST_F(LiveSetupWindowTest, APlatformChipPutsItsAddressInUnlessItIsCustom) {
  const QString youtube = defaultServerURL(StreamingPlatform::youtube);
  const QString chzzk = defaultServerURL(StreamingPlatform::chzzk);
  const QString twitch = defaultServerURL(StreamingPlatform::twitch);
  struct Step {
    const char* name;
    QString typedURL;  // empty: left as it is
    QString chip;
    QString url;
  };
  const Step primarySteps[] = {
      {"YouTube again over an edited address", u"rtmp://example.test/live"_s, u"YouTube"_s, youtube},
      {"custom keeps an edited address", u"rtmp://example.test/own"_s, u"Custom RTMP"_s, u"rtmp://example.test/own"_s},
      {"CHZZK", {}, u"CHZZK"_s, chzzk},
      {"custom after CHZZK keeps CHZZK's", {}, u"Custom RTMP"_s, chzzk},
      {"Twitch", {}, u"Twitch"_s, twitch},
  };
  for (const Step& step : primarySteps) {
    if (!step.typedURL.isEmpty()) {
      ASSERT_NO_FATAL_FAILURE(typeInto("primaryServerField", step.typedURL));
    }
    ASSERT_NO_FATAL_FAILURE(clickChip("primaryPlatformChip", step.chip));
    EXPECT_EQ(model->live().liveConfig().destinations[0].serverURL, step.url) << step.name;
    EXPECT_EQ(text("primaryServerField"), step.url) << step.name;
    EXPECT_EQ(chipTitles("primaryPlatformChip", true), QStringList{step.chip}) << step.name;
  }

  // The second destination's chips stay hidden until dual streaming is on.
  EXPECT_FALSE(shown("secondaryPlatformChip"));
  ASSERT_NO_FATAL_FAILURE(clickItem("dualSwitch"));
  ASSERT_TRUE(model->live().liveConfig().enableDualStream);
  // Turning dual streaming on shows CHZZK selected for the second destination.
  EXPECT_EQ(chipTitles("secondaryPlatformChip", true), QStringList{u"CHZZK"_s});
  ASSERT_NO_FATAL_FAILURE(typeInto("secondaryServerField", u"rtmp://example.test/two"_s));
  ASSERT_NO_FATAL_FAILURE(clickChip("secondaryPlatformChip", u"Custom RTMP"_s));
  EXPECT_EQ(model->live().liveConfig().destinations[1].serverURL, u"rtmp://example.test/two"_s);
  ASSERT_NO_FATAL_FAILURE(clickChip("secondaryPlatformChip", u"YouTube"_s));
  EXPECT_EQ(model->live().liveConfig().destinations[1].serverURL, youtube);
  EXPECT_EQ(model->live().liveConfig().destinations[1].platform, StreamingPlatform::youtube);
  EXPECT_EQ(model->live().liveConfig().destinations[0].platform, StreamingPlatform::twitch) << "each destination has its own";
}

// Pasting trims spaces, tabs and line breaks, CR LF included; a clipboard without text changes
// nothing, and text that is only spaces empties the key and disables start.
TEST_F(LiveSetupWindowTest, PastingTrimsTheClipboardTextAndIgnoresAClipboardWithoutText) {
  configure([](LiveStreamConfig& config) {
    config.destinations[0].streamKey = u"old"_s;
    config.enableDualStream = true;
  });
  setClipboardText(u" \t live-abc-123 \n"_s);
  ASSERT_NO_FATAL_FAILURE(clickItem("primaryPasteButton"));
  EXPECT_EQ(model->live().liveConfig().destinations[0].streamKey, u"live-abc-123"_s);
  EXPECT_FALSE(keyShownInClear("primaryKeyField")) << "pasting leaves the key hidden";
  EXPECT_TRUE(item("startButton")->isEnabled());

  setClipboardText(u"\n second-key\r\n"_s);
  ASSERT_NO_FATAL_FAILURE(clickItem("secondaryPasteButton"));
  EXPECT_EQ(model->live().liveConfig().destinations[1].streamKey, u"second-key"_s);
  EXPECT_EQ(model->live().liveConfig().destinations[0].streamKey, u"live-abc-123"_s);

  // Image data only, with no text in it.
  auto* image = new QMimeData;
  image->setImageData(QImage(4, 4, QImage::Format_RGB32));
  setClipboard(image);
  ASSERT_NO_FATAL_FAILURE(clickItem("primaryPasteButton"));
  EXPECT_EQ(model->live().liveConfig().destinations[0].streamKey, u"live-abc-123"_s);

  setClipboardText(u"   "_s);
  ASSERT_NO_FATAL_FAILURE(clickItem("primaryPasteButton"));
  EXPECT_EQ(model->live().liveConfig().destinations[0].streamKey, QString());
  EXPECT_FALSE(item("startButton")->isEnabled());
}

// Typing stores the key exactly as typed, spaces included.
TEST_F(LiveSetupWindowTest, TypedKeysAreNotTrimmed) {
  ASSERT_NO_FATAL_FAILURE(typeInto("primaryKeyField", u" a b "_s));
  EXPECT_EQ(model->live().liveConfig().destinations[0].streamKey, u" a b "_s);
}

// The eye button only switches how a key is displayed, with a different symbol for each state;
// only the primary one has help text, and reopening the window hides both keys again.
TEST_F(LiveSetupWindowTest, KeysShownInClearAreHiddenAgainWhenTheWindowCloses) {
  configure([](LiveStreamConfig& config) {
    config.destinations[0].streamKey = u"live-abc"_s;
    config.enableDualStream = true;
    config.destinations[1].streamKey = u"live-def"_s;
  });
  EXPECT_FALSE(keyShownInClear("primaryKeyField"));
  EXPECT_EQ(eyeSymbol("primaryEyeButton"), u"eye.fill"_s);
  EXPECT_EQ(item("primaryEyeButton")->property("helpText").toString(), u"Show/Hide Stream Key"_s);
  EXPECT_EQ(item("secondaryEyeButton")->property("helpText").toString(), QString());
  ASSERT_NO_FATAL_FAILURE(clickItem("primaryEyeButton"));
  ASSERT_NO_FATAL_FAILURE(clickItem("secondaryEyeButton"));
  EXPECT_TRUE(keyShownInClear("primaryKeyField"));
  EXPECT_TRUE(keyShownInClear("secondaryKeyField"));
  EXPECT_EQ(eyeSymbol("primaryEyeButton"), u"eye.slash.fill"_s);
  EXPECT_EQ(text("primaryKeyField"), u"live-abc"_s) << "the key itself does not change";

  ASSERT_NO_FATAL_FAILURE(closeWindow());
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_FALSE(keyShownInClear("primaryKeyField"));
  EXPECT_FALSE(keyShownInClear("secondaryKeyField"));
  EXPECT_EQ(eyeSymbol("primaryEyeButton"), u"eye.fill"_s);
  EXPECT_EQ(eyeSymbol("secondaryEyeButton"), u"eye.fill"_s);
}

// Screen readers and other assistive technology read a hidden key as a
// password field: its characters masked, as the field shows them.
TEST_F(LiveSetupWindowTest, AHiddenKeyIsExposedAsAPasswordFieldWithItsCharactersMasked) {
  const QString keys[] = {u"live_abc123"_s, u"live_def456"_s};
  configure([&](LiveStreamConfig& config) {
    config.destinations[0].streamKey = keys[0];
    config.enableDualStream = true;
    config.destinations[1].streamKey = keys[1];
  });
  // Nothing turns accessibility on for the offscreen platform; the fields
  // take it up when told.
  QAccessible::setActive(true);
  // Turns accessibility off again however the test ends.
  const auto guard = qScopeGuard([] { QAccessible::setActive(false); });
  const char* const fields[] = {"primaryKeyField", "secondaryKeyField"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(fields[i]);
    QQuickItem* field = item(fields[i]);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().passwordEdit);
    // One password character per key character: the 11-character key reads as 11 masks.
    const QString masked(keys[i].size(), field->property("passwordCharacter").toString().front());
    EXPECT_EQ(accessible->text(QAccessible::Value), masked);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), masked);
  }

  // Shown in clear, it reads in clear.
  ASSERT_NO_FATAL_FAILURE(clickItem("primaryEyeButton"));
  QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(item("primaryKeyField"));
  EXPECT_FALSE(shown->state().passwordEdit);
  EXPECT_EQ(shown->text(QAccessible::Value), keys[0]);
}

// Typing a key writes it once per change, never the other key, and never on
// the main thread, where a keyring waiting on its unlock prompt would freeze
// the program at every character.
TEST_F(LiveSetupWindowTest, TypingAKeyWritesOnlyThatKeyOncePerChangeAwayFromTheMainThread) {
  // Counts are taken relative to this point, since setup may already have written to the store.
  const int storesBefore = harness.passwords.storeCount();
  const int clearsBefore = harness.passwords.clearCount();  // every write replaces the item in one step
  ASSERT_NO_FATAL_FAILURE(typeInto("primaryKeyField", u"key1"_s, [&](const QString& typed) {
    // Waits after each character until the store holds exactly the prefix typed, so each change
    // gets its own write.
    return harness.passwords.secret(primaryItem) == typed;
  }));
  // Four characters give four stores, and none through a clear.
  EXPECT_EQ(harness.passwords.storeCount() - storesBefore, 4);
  EXPECT_EQ(harness.passwords.clearCount() - clearsBefore, 0);
  // The second key was never written.
  EXPECT_FALSE(harness.passwords.secret(secondaryItem));

  ASSERT_NO_FATAL_FAILURE(typeInto("shieldTitleField", u"Back soon"_s));
  // Leaves time for any stray write before counting again.
  ModelHarness::spin(100);
  EXPECT_EQ(harness.passwords.storeCount() - storesBefore, 4) << "another field writes no key";
  EXPECT_EQ(harness.passwords.clearCount() - clearsBefore, 0);
  EXPECT_EQ(harness.passwords.mainThreadWriteCount(), 0);
}

// The keyring is slow: the first character's write is still running while
// the rest is typed, and those seven changes wait as one write of the last.
TEST_F(LiveSetupWindowTest, QuickTypingBehindASlowKeyringIsOneMoreWriteOfTheLastKey) {
  const int storesBefore = harness.passwords.storeCount();
  QQuickItem* field = item("primaryKeyField");
  ASSERT_NO_FATAL_FAILURE(clickItem(field));
  // From here stores block until released; the guard releases them even if an assertion returns
  // early.
  harness.passwords.holdStores();
  struct Release {
    FakePasswordStore& keyring;
    ~Release() { keyring.releaseStores(); }
  } release{harness.passwords};
  typeText(u"a"_s);
  // The write for "a" is now held, and the remaining seven characters are typed behind it.
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return harness.passwords.heldStoreCount() == 1; }));
  typeText(u"bcdefgh"_s);
  // The config takes the whole key at once, whatever the store is doing.
  EXPECT_EQ(model->live().liveConfig().destinations[0].streamKey, u"abcdefgh"_s);

  harness.passwords.releaseStores();
  EXPECT_TRUE(ModelHarness::spinUntil([&] { return harness.passwords.secret(primaryItem) == u"abcdefgh"_s; }));
  ModelHarness::spin(100);
  EXPECT_EQ(harness.passwords.secret(primaryItem), u"abcdefgh"_s);
  // Two stores in all: the held "a" and one for "abcdefgh".
  EXPECT_EQ(harness.passwords.storeCount() - storesBefore, 2);
  EXPECT_EQ(harness.passwords.mainThreadWriteCount(), 0);
}

TEST_F(LiveSetupWindowTest, TheBitRatePickerStoresItsChoiceAndLeavesAnotherValueAlone) {
  // 3000 kbps matches none of the three choices.
  configure([](LiveStreamConfig& config) { config.videoBitrateKbps = 3000; });
  QQuickItem* picker = item("bitratePicker");
  // With no matching choice the picker shows no index and no text.
  EXPECT_EQ(picker->property("currentIndex").toInt(), -1);
  EXPECT_EQ(picker->property("displayText").toString(), QString());
  EXPECT_EQ(picker->width(), 300);
  ASSERT_NO_FATAL_FAILURE(closeWindow());
  ASSERT_NO_FATAL_FAILURE(open());
  // Opening the window again leaves the unmatched value as it was.
  EXPECT_EQ(model->live().liveConfig().videoBitrateKbps, 3000);

  const int values[] = {2500, 4500, 6500};
  for (int index = 0; index < 3; ++index) {
    // Emits the picker's activated signal as a user choice would, unlike setting currentIndex;
    // indices 0, 1 and 2 store 2500, 4500 and 6500.
    QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, index));
    settle();
    EXPECT_EQ(model->live().liveConfig().videoBitrateKbps, values[index]);
    EXPECT_EQ(picker->property("currentIndex").toInt(), index);
  }
}

// Turning dual streaming off hides the second destination's fields but keeps its platform, address
// and key for the next time it is on.
TEST_F(LiveSetupWindowTest, TheSecondDestinationKeepsItsSettingsWhileSwitchedOff) {
  EXPECT_TRUE(shown("dualHint"));
  EXPECT_FALSE(shown("secondaryServerField"));
  ASSERT_NO_FATAL_FAILURE(clickItem("dualSwitch"));
  EXPECT_FALSE(shown("dualHint"));
  EXPECT_EQ(text("dualSwitch", "label", "text"), u"Dual ON"_s);
  ASSERT_NO_FATAL_FAILURE(clickChip("secondaryPlatformChip", u"Twitch"_s));
  ASSERT_NO_FATAL_FAILURE(typeInto("secondaryKeyField", u"tw-key"_s));

  ASSERT_NO_FATAL_FAILURE(clickItem("dualSwitch"));
  EXPECT_FALSE(model->live().liveConfig().enableDualStream);
  EXPECT_TRUE(shown("dualHint"));
  EXPECT_FALSE(shown("secondaryKeyField"));
  ASSERT_NO_FATAL_FAILURE(clickItem("dualSwitch"));
  EXPECT_EQ(chipTitles("secondaryPlatformChip", true), QStringList{u"Twitch"_s});
  EXPECT_EQ(text("secondaryServerField"), defaultServerURL(StreamingPlatform::twitch));
  EXPECT_EQ(text("secondaryKeyField"), u"tw-key"_s);
}

// The shield's texts, its muting and the webcam's corner reach the engine as
// they change, also during a broadcast; everything is stored at once.
TEST_F(LiveSetupWindowTest, ShieldTextsMuteAndCornerTakeEffectAtOnce) {
  // Live with the shield up, so every change must reach the engine during a broadcast.
  model->live().setIsLiveStreaming(true);
  model->live().setIsPrivacyShieldActive(true);
  ASSERT_NO_FATAL_FAILURE(typeInto("shieldTitleField", u"Be back"_s, [&](const QString& typed) {
    return harness.engine().visualOptions().shieldTitle == typed;
  }));
  ASSERT_NO_FATAL_FAILURE(typeInto("shieldSubtitleField", u"Soon"_s));
  EXPECT_EQ(harness.engine().visualOptions().shieldSubtitle, u"Soon"_s);

  // The mute check is a toggle, so its expected value is the opposite of the current one.
  const bool muted = model->live().liveConfig().muteAudioDuringShield;
  ASSERT_NO_FATAL_FAILURE(clickItem("muteCheck"));
  EXPECT_EQ(harness.engine().visualOptions().muteAudioDuringShield, !muted);

  EXPECT_EQ(chipTitles("cornerChip", true), QStringList{u"↘ Bottom-Right"_s});
  ASSERT_NO_FATAL_FAILURE(clickChip("cornerChip", u"↖ Top-Left"_s));
  EXPECT_EQ(harness.engine().visualOptions().webcamCorner, WebcamCorner::topLeft);
  EXPECT_EQ(chipTitles("cornerChip", true), QStringList{u"↖ Top-Left"_s});

  ASSERT_NO_FATAL_FAILURE(clickItem("backupCheck"));
  // The stored config is read back from the settings store and must decode.
  const auto stored = LiveStreamConfig::decode(SettingsStore::shared().data(u"Brivora.liveConfig.v1"_s).value_or(""));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->privacyShieldTitle, u"Be back"_s);
  EXPECT_EQ(stored->privacyShieldSubtitle, u"Soon"_s);
  EXPECT_EQ(stored->muteAudioDuringShield, !muted);
  EXPECT_EQ(stored->webcamCorner, WebcamCorner::topLeft);
  // One click turned the backup off, so it starts on in this setup.
  EXPECT_FALSE(stored->recordLocalBackupWhileLive);
  // Leaves the model not live for teardown.
  model->live().setIsLiveStreaming(false);
}

}  // namespace
