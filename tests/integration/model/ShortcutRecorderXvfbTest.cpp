// The shortcuts tab's recorder rows on the test display, with the shell's
// key monitors over the real key monitor and the model over the real
// services: keys typed with the X server's test keyboard while a row listens
// become its shortcut, which then starts a recording from anywhere; a
// combination another action holds is refused; once the tab's window is
// closed, keys typed into another window of ours reach it again.
#include "EventLoopWait.h"
#include "ModelOverlayTest.h"
#include "overlay/OverlayTestSupport.h"

#include "app/shortcuts/KeyboardShortcutMonitors.h"
#include "core/SettingsStore.h"
#include "model/session/SessionModel.h"
#include "model/shortcuts/ShortcutManager.h"
#include "platform/input/x11/XInputKeyMonitor.h"
#include "ui/UiModule.h"
#include "ui/ViewModelBridge.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickView>
#include <QRasterWindow>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr uint16_t keyK = 40;

// Another window of ours, collecting the text typed into it.
class TypingWindow final : public QRasterWindow {
 public:
  QString typed;

 protected:
  void keyPressEvent(QKeyEvent* event) override { typed += event->text(); }
};

class ShortcutRecorderXvfbTest : public ModelOverlayTest {
 protected:
  void SetUp() override {
    ModelOverlayTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    model().preferences().setLanguage(AppLanguage::en);
    monitors = std::make_unique<KeyboardShortcutMonitors>(model(), keyMonitor);
    ASSERT_TRUE(monitors->install()) << keyMonitor.unavailableReason().toStdString();

    initializeUiModule();
    bridge = std::make_unique<ViewModelBridge>(model(), [] {});
    settings = std::make_unique<QQuickView>();
    settings->setInitialProperties({{u"vm"_s, QVariant::fromValue<QObject*>(bridge.get())}});
    settings->setSource(QUrl(u"qrc:/Brivora/Ui/ShortcutsTab.qml"_s));
    ASSERT_EQ(settings->status(), QQuickView::Ready) << settings->errors().value(0).toString().toStdString();
    settings->setResizeMode(QQuickView::SizeViewToRootObject);
    settings->setColor(Qt::black);
    settings->setPosition(60, 40);
    ASSERT_NO_FATAL_FAILURE(bringUp(*settings));
  }
  void TearDown() override {
    settings.reset();
    bridge.reset();
    monitors.reset();
    ModelOverlayTest::TearDown();
  }

  static void bringUp(QWindow& window) {
    window.show();
    ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }, limit));
    window.requestActivate();
    ASSERT_TRUE(spinUntil([&] { return QGuiApplication::focusWindow() == &window; }, limit));
  }

  QQuickItem* find(const QString& objectName, QQuickItem* within = nullptr) const {
    QQuickItem* parent = within ? within : settings->rootObject();
    for (QQuickItem* child : parent->childItems()) {
      if (child->objectName() == objectName) return child;
      if (QQuickItem* found = find(objectName, child)) return found;
    }
    return nullptr;
  }
  // Clicks the row's key button with the X server's test pointer.
  void clickKeyButton(const QString& action) {
    QQuickItem* row = find(u"recorderRow_"_s + action);
    ASSERT_NE(row, nullptr) << action.toStdString();
    QQuickItem* button = find(u"keyButton"_s, row);
    ASSERT_NE(button, nullptr);
    const QPoint at = button->mapToGlobal(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    ASSERT_TRUE(xdotool({u"mousemove"_s, QString::number(at.x()), QString::number(at.y()), u"click"_s, u"1"_s}));
    ASSERT_TRUE(spinUntil([&] { return model().shortcutManager().recordingAction().has_value(); }, limit))
        << action.toStdString();
  }
  QString notice() const { return find(u"notice"_s)->property("text").toString(); }
  ShortcutManager& shortcuts() { return model().shortcutManager(); }
  std::optional<KeyCombo> storedShortcut(ShortcutAction action) const {
    const auto data = SettingsStore(settingsFile()).data(u"Brivora.customShortcuts.v1"_s);
    const auto bindings = data ? decodeShortcutBindings(*data) : std::nullopt;
    if (!bindings || !bindings->contains(action)) return std::nullopt;
    return bindings->at(action);
  }

  XInputKeyMonitor keyMonitor;
  std::unique_ptr<KeyboardShortcutMonitors> monitors;
  std::unique_ptr<ViewModelBridge> bridge;
  std::unique_ptr<QQuickView> settings;
};

TEST_F(ShortcutRecorderXvfbTest, aCombinationTypedWhileListeningIsStoredAndStartsARecordingFromAnywhere) {
  ASSERT_NO_FATAL_FAILURE(clickKeyButton(u"toggleRecord"_s));
  ASSERT_TRUE(xdotool({u"key"_s, u"ctrl+alt+k"_s}));
  ASSERT_TRUE(spinUntil([&] { return !shortcuts().recordingAction(); }, limit));

  const std::optional<KeyCombo> stored = storedShortcut(ShortcutAction::toggleRecord);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->keyCode, keyK);
  EXPECT_EQ(stored->modifiers(), ModifierFlag::control | ModifierFlag::option);
  EXPECT_EQ(notice(), u"Shortcut for 'Start / Stop Recording' set to [ Ctrl+Alt+K ]!"_s);
  EXPECT_EQ(find(u"keyText"_s, find(u"recorderRow_toggleRecord"_s))->property("text").toString(), u"Ctrl+Alt+K"_s);

  // With the settings closed and none of our windows focused, only the
  // global monitor can see the key.
  settings->close();
  ASSERT_TRUE(spinUntil([&] { return QGuiApplication::focusWindow() == nullptr; }, limit));
  ASSERT_TRUE(xdotool({u"key"_s, u"ctrl+alt+k"_s}));
  EXPECT_TRUE(spinUntil([&] { return model().session().recordingState() == RecordingState::recording; }, limit));
  EXPECT_TRUE(waitRecordedSeconds(1));
  EXPECT_TRUE(stopRecording());
}

TEST_F(ShortcutRecorderXvfbTest, aCombinationAnotherActionHoldsIsRefusedWithTheNotice) {
  // Alt+R is the record shortcut by default.
  ASSERT_NO_FATAL_FAILURE(clickKeyButton(u"togglePause"_s));
  ASSERT_TRUE(xdotool({u"key"_s, u"alt+r"_s}));
  ASSERT_TRUE(spinUntil([&] { return notice() != QString(); }, limit));

  EXPECT_EQ(notice(),
            u"[ Alt+R ] is already the shortcut for 'Start / Stop Recording'. Press another key, or clear that shortcut "
            u"first."_s);
  EXPECT_EQ(shortcuts().recordingAction(), ShortcutAction::togglePause);
  EXPECT_EQ(shortcuts().bindings(), ShortcutManager::defaultBindings());
  EXPECT_FALSE(storedShortcut(ShortcutAction::togglePause));

  ASSERT_TRUE(xdotool({u"key"_s, u"Escape"_s}));
  EXPECT_TRUE(spinUntil([&] { return !shortcuts().recordingAction(); }, limit));
  EXPECT_EQ(model().session().recordingState(), RecordingState::idle);
}

TEST_F(ShortcutRecorderXvfbTest, closingTheWindowEndsListeningAndTheNextKeyTypedElsewhereIsNotTaken) {
  ASSERT_NO_FATAL_FAILURE(clickKeyButton(u"togglePause"_s));
  settings->close();
  EXPECT_FALSE(shortcuts().recordingAction());

  TypingWindow notes;
  notes.setGeometry(200, 200, 300, 100);
  ASSERT_NO_FATAL_FAILURE(bringUp(notes));
  ASSERT_TRUE(xdotool({u"key"_s, u"x"_s}));
  EXPECT_TRUE(spinUntil([&] { return notes.typed == u"x"_s; }, limit)) << notes.typed.toStdString();
  // A combination is no new pause shortcut either: it runs its own action.
  ASSERT_TRUE(xdotool({u"key"_s, u"alt+r"_s}));
  EXPECT_TRUE(spinUntil([&] { return model().session().recordingState() == RecordingState::recording; }, limit));
  EXPECT_EQ(shortcuts().bindings(), ShortcutManager::defaultBindings());
  EXPECT_FALSE(storedShortcut(ShortcutAction::togglePause));
  EXPECT_TRUE(waitRecordedSeconds(1));
  EXPECT_TRUE(stopRecording());
}

}  // namespace
