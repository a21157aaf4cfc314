/*
 * Tests the permission manager against PermissionFakes, with English texts unless a test switches
 * the language. Creation and refresh read the display and sound state without asking or opening
 * anything. A deep verification takes a small test picture of the first display and answers on the
 * main thread. Refused requests open a desktop settings panel or explain why. Reset, relaunch and
 * refused screen requests finish in later steps through the event loop, which the helpers spin for
 * up to answerLimit.
 */
#include "PermissionFakes.h"

#include "EventLoopWait.h"
#include "IsolatedEnvironment.h"
#include "core/Localization.h"
#include "core/MainQueue.h"
#include "model/services/PermissionManager.h"
#include "model/services/PermissionTexts.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using Mic = PermissionManager::MicrophoneAuthorization;
using State = DisplayServerAccess::State;
using Panel = DesktopSettings::Panel;
using Event = FakeAppRelauncher::Event;

namespace {

// Only a broken manager takes longer to answer.
constexpr std::chrono::seconds answerLimit{5};

class PermissionManagerTest : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    L10n::setCurrent(AppLanguage::en);
  }

  // The answer of a deep verification, once it has arrived.
  std::optional<bool> verifyDeep(PermissionManager& manager) {
    std::optional<bool> answer;
    bool onMain = false;
    manager.verifyScreenPermissionDeep([&](bool verified) {
      onMain = MainQueue::isCurrentThreadMain();
      answer = verified;
    });
    EXPECT_TRUE(spinUntil([&] { return answer.has_value(); }, answerLimit));
    EXPECT_TRUE(onMain);
    return answer;
  }

  std::optional<bool> requestMicrophone(PermissionManager& manager) {
    std::optional<bool> answer;
    manager.requestMicrophonePermission([&](bool granted) { answer = granted; });
    EXPECT_TRUE(spinUntil([&] { return answer.has_value(); }, answerLimit));
    return answer;
  }

  PermissionFakes fakes;
};

TEST_F(PermissionManagerTest, creationReadsBothPermissionsWithoutAsking) {
  struct Row {
    State display;
    VoiceInput voice;
    bool screen;
    Mic mic;
  };
  // Screen access is granted only when the display is reachable. The microphone is authorized only
  // when voice input is available, and both noServer and noMicrophone give denied.
  for (const Row& row : {Row{State::reachable, VoiceInput::available, true, Mic::authorized},
                         Row{State::unreachable, VoiceInput::available, false, Mic::authorized},
                         Row{State::reachable, VoiceInput::noServer, true, Mic::denied},
                         Row{State::reachable, VoiceInput::noMicrophone, true, Mic::denied},
                         Row{State::waylandOnly, VoiceInput::noServer, false, Mic::denied}}) {
    PermissionFakes system;
    system.display->access.state = row.display;
    system.sound->input = row.voice;

    const PermissionManager manager(system.services());

    EXPECT_EQ(manager.hasScreenPermission(), row.screen) << int(row.display);
    EXPECT_EQ(manager.micStatus(), row.mic) << int(row.voice);
    // The microphone reason is empty exactly when the microphone is authorized.
    EXPECT_EQ(manager.microphoneUnavailableReason().isEmpty(), row.mic == Mic::authorized) << int(row.voice);
    EXPECT_EQ(manager.screenUnavailableReason().isEmpty(), row.screen);
    EXPECT_TRUE(manager.guideFeedbackMessage().isNull());
    // Creation takes no test picture and opens no settings panel.
    EXPECT_TRUE(system.capture->imageFilters.empty());
    EXPECT_TRUE(system.settings->opened.empty());
  }
}

TEST_F(PermissionManagerTest, microphoneStatusKeepsTheGuidesRawValues) {
  // These checks fix the raw integer values 0 to 3. Any code that stores or compares the status as
  // an int depends on them.
  EXPECT_EQ(int(Mic::notDetermined), 0);
  EXPECT_EQ(int(Mic::restricted), 1);
  EXPECT_EQ(int(Mic::denied), 2);
  EXPECT_EQ(int(Mic::authorized), 3);
}

TEST_F(PermissionManagerTest, refreshNeverTakesTheScreenPermissionAway) {
  PermissionManager manager(fakes.services());
  ASSERT_TRUE(manager.hasScreenPermission());

  // A refresh can grant screen access but not take it away. The permission stays true while the
  // reason text follows the silent display, and the microphone drops to denied.
  fakes.display->access.state = State::unreachable;
  fakes.sound->input = VoiceInput::noServer;
  manager.refreshPermissions();

  EXPECT_TRUE(manager.hasScreenPermission());
  EXPECT_EQ(manager.micStatus(), Mic::denied);
  EXPECT_EQ(manager.screenUnavailableReason(), u"The X display :7 does not answer. Check that the X server is running."_s);
}

TEST_F(PermissionManagerTest, refreshGrantsOnceTheDisplayAnswers) {
  fakes.display->access.state = State::noDisplay;
  PermissionManager manager(fakes.services());
  ASSERT_FALSE(manager.hasScreenPermission());

  fakes.display->access.state = State::reachable;
  manager.refreshPermissions();

  EXPECT_TRUE(manager.hasScreenPermission());
  EXPECT_TRUE(manager.screenUnavailableReason().isEmpty());
}

TEST_F(PermissionManagerTest, preflightReportsWithoutStoringThePermission) {
  fakes.display->access.state = State::waylandOnly;
  PermissionManager manager(fakes.services());
  manager.setHasScreenPermission(true);

  // Preflight reports false and updates the reason, but leaves the stored permission as it was.
  EXPECT_FALSE(manager.preflightScreenCapture());

  EXPECT_TRUE(manager.hasScreenPermission());
  EXPECT_TRUE(manager.screenUnavailableReason().contains(u"X11 session"_s));
}

TEST_F(PermissionManagerTest, everyWriteNotifiesAlsoOfAnEqualValue) {
  PermissionManager manager(fakes.services());
  int screen = 0;
  int feedback = 0;
  int mic = 0;
  QObject::connect(&manager, &PermissionManager::hasScreenPermissionChanged, [&] { ++screen; });
  QObject::connect(&manager, &PermissionManager::guideFeedbackMessageChanged, [&] { ++feedback; });
  QObject::connect(&manager, &PermissionManager::micStatusChanged, [&] { ++mic; });

  manager.setHasScreenPermission(true);
  manager.setHasScreenPermission(true);
  manager.setGuideFeedbackMessage(u"same"_s);
  manager.setGuideFeedbackMessage(u"same"_s);
  manager.refreshPermissions();

  EXPECT_EQ(screen, 3);  // two writes and the refresh's grant
  // Both feedback writes notify even though the text is equal. The refresh changes no feedback but
  // notifies the microphone status once.
  EXPECT_EQ(feedback, 2);
  EXPECT_EQ(mic, 1);
}

TEST_F(PermissionManagerTest, deepVerificationTakesARealTestPicture) {
  // The test starts with access denied, so a true answer can only come from the verification
  // itself.
  fakes.display->access.state = State::unreachable;
  PermissionManager manager(fakes.services());
  ASSERT_FALSE(manager.hasScreenPermission());
  fakes.display->access.state = State::reachable;

  EXPECT_EQ(verifyDeep(manager), true);

  EXPECT_TRUE(manager.hasScreenPermission());
  EXPECT_TRUE(manager.screenUnavailableReason().isEmpty());
  ASSERT_EQ(fakes.capture->imageFilters.size(), 1u);
  EXPECT_EQ(fakes.capture->imageFilters[0].kind, CaptureFilter::Kind::display);
  EXPECT_EQ(fakes.capture->imageFilters[0].displayID, 41u);  // the first display
  EXPECT_FALSE(fakes.capture->imageFilters[0].leavesWindowsOut());
  // The test picture is 16 by 16 pixels and leaves the cursor out.
  EXPECT_EQ(fakes.capture->imageConfigurations[0].width, 16);
  EXPECT_EQ(fakes.capture->imageConfigurations[0].height, 16);
  EXPECT_FALSE(fakes.capture->imageConfigurations[0].showsCursor);
}

TEST_F(PermissionManagerTest, deepVerificationFailuresTakeThePermissionAway) {
  struct Row {
    const char* name;
    State display;
    bool contentReadable;
    bool hasDisplay;
    bool captureSucceeds;
    size_t captures;
    QString reason;
  };
  // captures is 0 when the check fails before any picture is taken, and 1 when the picture itself
  // fails. A silent display or a Wayland-only session gives that state's own reason instead of the
  // general capture failure.
  const Row rows[] = {
      {"content unreadable", State::reachable, false, true, true, 0, PermissionTexts::testCaptureFailed()},
      {"no display listed", State::reachable, true, false, true, 0, PermissionTexts::testCaptureFailed()},
      {"capture fails", State::reachable, true, true, false, 1, PermissionTexts::testCaptureFailed()},
      {"display silent", State::unreachable, true, true, true, 0,
       u"The X display :7 does not answer. Check that the X server is running."_s},
      {"wayland only", State::waylandOnly, true, true, true, 0,
       u"This program records the screen only in an X11 session. Choose an X11 (Xorg) session at the login screen, then start it again."_s},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PermissionFakes system;
    PermissionManager manager(system.services());
    ASSERT_TRUE(manager.hasScreenPermission());
    system.display->access.state = row.display;
    if (!row.contentReadable) system.capture->contentAvailable = false;
    if (!row.hasDisplay) system.capture->content.displays.clear();
    system.capture->imageAvailable = row.captureSucceeds;

    EXPECT_EQ(verifyDeep(manager), false);

    EXPECT_FALSE(manager.hasScreenPermission());
    EXPECT_EQ(system.capture->imageFilters.size(), row.captures);
    EXPECT_EQ(manager.screenUnavailableReason(), row.reason);
    EXPECT_TRUE(system.settings->opened.empty());
  }
}

TEST_F(PermissionManagerTest, deepVerificationOfAGoneManagerAnswersNobody) {
  bool answered = false;
  auto manager = std::make_unique<PermissionManager>(fakes.services());
  // The manager is destroyed before the answer is due. The 100 ms spin gives any queued work time
  // to run, and the callback must still not be called.
  manager->verifyScreenPermissionDeep([&](bool) { answered = true; });
  manager.reset();

  spinFor(std::chrono::milliseconds(100));
  EXPECT_FALSE(answered);
}

TEST_F(PermissionManagerTest, microphoneRequestFollowsTheSoundServer) {
  PermissionManager manager(fakes.services());

  EXPECT_EQ(requestMicrophone(manager), true);
  EXPECT_EQ(manager.micStatus(), Mic::authorized);
  EXPECT_TRUE(fakes.settings->opened.empty());

  // With no sound server the request is refused and the sound panel opens once. Feedback stays
  // null because the panel did open.
  fakes.sound->input = VoiceInput::noServer;
  EXPECT_EQ(requestMicrophone(manager), false);
  EXPECT_EQ(manager.micStatus(), Mic::denied);
  EXPECT_EQ(fakes.settings->opened, std::vector<Panel>{Panel::sound});
  EXPECT_TRUE(manager.guideFeedbackMessage().isNull());
}

// A sound server whose only inputs replay its outputs has no voice to
// record: the microphone is not ready, and the user is told why.
TEST_F(PermissionManagerTest, aSoundServerWithoutAMicrophoneIsNoReadyMicrophone) {
  fakes.sound->input = VoiceInput::noMicrophone;
  PermissionManager manager(fakes.services());
  EXPECT_EQ(manager.micStatus(), Mic::denied);

  EXPECT_EQ(requestMicrophone(manager), false);
  EXPECT_EQ(manager.micStatus(), Mic::denied);
  EXPECT_EQ(fakes.settings->opened, std::vector<Panel>{Panel::sound});
  EXPECT_EQ(manager.microphoneUnavailableReason(),
            u"There is no microphone to record. Connect one, or turn on an input device in the sound settings."_s);

  fakes.sound->input = VoiceInput::available;
  EXPECT_EQ(requestMicrophone(manager), true);
  EXPECT_EQ(manager.micStatus(), Mic::authorized);
  EXPECT_TRUE(manager.microphoneUnavailableReason().isEmpty());
}

TEST_F(PermissionManagerTest, refusedMicrophoneWithoutSoundSettingsSaysWhatToDo) {
  fakes.sound->input = VoiceInput::noMicrophone;
  // The sound panel is missing. The attempt is still logged, and the feedback names the programs
  // that were looked for.
  fakes.settings->installed = false;
  PermissionManager manager(fakes.services());

  EXPECT_EQ(requestMicrophone(manager), false);

  EXPECT_EQ(fakes.settings->opened, std::vector<Panel>{Panel::sound});
  EXPECT_EQ(manager.guideFeedbackMessage(),
            u"No sound settings program was found (GNOME Settings, KDE System Settings or pavucontrol). Install "
            u"pavucontrol, or open your desktop's sound settings yourself."_s);
}

TEST_F(PermissionManagerTest, screenSettingsOpenTheDesktopsPrivacyPanel) {
  PermissionManager manager(fakes.services());

  // Opening screen settings goes to the privacy panel. When it is missing, the call returns false
  // and the feedback says so.
  EXPECT_TRUE(manager.openScreenCaptureSystemSettings());
  EXPECT_EQ(fakes.settings->opened, std::vector<Panel>{Panel::privacy});
  EXPECT_TRUE(manager.guideFeedbackMessage().isNull());

  fakes.settings->installed = false;
  EXPECT_FALSE(manager.openScreenCaptureSystemSettings());
  EXPECT_EQ(manager.guideFeedbackMessage(), PermissionTexts::noScreenSettings());
}

TEST_F(PermissionManagerTest, screenSettingsOfAMissingDisplaySayWhatStandsInTheWay) {
  fakes.display->access.state = State::noDisplay;
  PermissionManager manager(fakes.services());

  // Without a display no panel is opened at all; the feedback names the display problem instead.
  EXPECT_FALSE(manager.openScreenCaptureSystemSettings());

  EXPECT_TRUE(fakes.settings->opened.empty());
  EXPECT_EQ(manager.guideFeedbackMessage(), u"There is no X display. Start this program inside an X11 desktop session."_s);
}

TEST_F(PermissionManagerTest, screenRequestGrantsWhenTheDisplayAnswers) {
  fakes.display->access.state = State::unreachable;
  PermissionManager manager(fakes.services());
  fakes.display->access.state = State::reachable;

  // The display answers now, so the request grants at once and opens nothing.
  manager.requestAndOpenScreenSettings();

  EXPECT_TRUE(manager.hasScreenPermission());
  spinFor(std::chrono::milliseconds(400));  // past the settings' delay
  EXPECT_TRUE(fakes.settings->opened.empty());
  EXPECT_TRUE(manager.guideFeedbackMessage().isNull());
}

TEST_F(PermissionManagerTest, refusedScreenRequestExplainsAMomentLater) {
  fakes.display->access.state = State::unreachable;
  PermissionManager manager(fakes.services());

  manager.requestAndOpenScreenSettings();

  EXPECT_TRUE(manager.guideFeedbackMessage().isNull());  // not at once
  // The explanation arrives only after a delay, and it equals the current screen reason.
  EXPECT_TRUE(spinUntil([&] { return !manager.guideFeedbackMessage().isNull(); }, answerLimit));
  EXPECT_EQ(manager.guideFeedbackMessage(), manager.screenUnavailableReason());
  EXPECT_FALSE(manager.hasScreenPermission());
}

TEST_F(PermissionManagerTest, resetDropsThePermissionAndAsksAgain) {
  PermissionManager manager(fakes.services());
  int screenWrites = 0;
  QObject::connect(&manager, &PermissionManager::hasScreenPermissionChanged, [&] { ++screenWrites; });

  // Reset first drops access and sets its message, then checks again later. That gives two
  // permission writes: false, then true.
  manager.resetStalePermissionAndReRequest();

  EXPECT_FALSE(manager.hasScreenPermission());
  EXPECT_EQ(manager.guideFeedbackMessage(),
            u"X11 keeps no permission records, so there was nothing to reset. Checking screen access again."_s);
  EXPECT_TRUE(spinUntil([&] { return manager.hasScreenPermission(); }, answerLimit));
  EXPECT_EQ(screenWrites, 2);
  EXPECT_TRUE(fakes.settings->opened.empty());
}

TEST_F(PermissionManagerTest, resetWithASilentDisplayEndsWithTheReason) {
  PermissionManager manager(fakes.services());
  fakes.display->access.state = State::unreachable;

  manager.resetStalePermissionAndReRequest();

  // With a silent display the later check ends with the feedback equal to the reason, which names
  // the display ":7".
  EXPECT_TRUE(
      spinUntil([&] { return manager.guideFeedbackMessage() == manager.screenUnavailableReason(); }, answerLimit));
  EXPECT_FALSE(manager.hasScreenPermission());
  EXPECT_TRUE(manager.screenUnavailableReason().contains(u":7"_s));
}

TEST_F(PermissionManagerTest, relaunchStartsTheSuccessorThenEndsThisInstance) {
  PermissionManager manager(fakes.services());

  manager.relaunchApp();

  // The successor is launched during the call. This instance is terminated only in a later
  // event-loop step.
  EXPECT_EQ(fakes.relauncher->events, std::vector<Event>{Event::launched});  // termination comes later
  EXPECT_TRUE(spinUntil([&] { return fakes.relauncher->events.size() == 2; }, answerLimit));
  EXPECT_EQ(fakes.relauncher->events, (std::vector<Event>{Event::launched, Event::terminated}));
}

TEST_F(PermissionManagerTest, relaunchWithoutASuccessorKeepsThisInstanceAndSaysSo) {
  fakes.relauncher->launchWorks = false;
  PermissionManager manager(fakes.services());

  manager.relaunchApp();
  // Running pending events once gives any queued termination a chance. None must happen, because
  // the launch failed.
  QCoreApplication::processEvents();

  EXPECT_EQ(fakes.relauncher->events, std::vector<Event>{Event::launched});
  EXPECT_EQ(manager.guideFeedbackMessage(), PermissionTexts::relaunchImpossible());
}

TEST_F(PermissionManagerTest, textsFollowTheInterfaceLanguage) {
  fakes.display->access.state = State::waylandOnly;
  // The language is set before construction, so the reason is expected in Korean.
  L10n::setCurrent(AppLanguage::ko);
  const PermissionManager manager(fakes.services());

  EXPECT_EQ(manager.screenUnavailableReason(),
            u"이 프로그램은 X11 세션에서만 화면을 녹화할 수 있습니다. 로그인 화면에서 X11(Xorg) 세션을 고른 뒤 다시 실행해 주세요."_s);
}

}  // namespace
