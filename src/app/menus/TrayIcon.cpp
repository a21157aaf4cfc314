/*
 * Builds the tray icon and its menu and keeps both in step with the model. Queued connections
 * redraw the badge when the recording state or either automation flag changes, rewrite the tooltip
 * on each elapsed-seconds change while recording or paused, and retitle four menu items when
 * shortcut bindings change. Menu items call the model or SecondaryWindows, and workspace actions
 * fall back to the permission guide while the workspace is locked. If the desktop has no tray, a
 * toast says so once, held back until the workspace unlocks.
 */
#include "app/menus/TrayIcon.h"

#include "app/menus/SecondaryWindows.h"
#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/automation/AutomationModel.h"
#include "model/live/LiveModel.h"
#include "model/session/SessionModel.h"
#include "model/shortcuts/ShortcutManager.h"
#include "model/startup/StartupGateModel.h"
#include "ui/SymbolIcon.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

using namespace Qt::StringLiterals;

namespace {

// Tray backgrounds differ between desktops: a mid grey reads on dark and
// light ones; a running recording is red, a paused one orange.
QColor iconColour(const QString& symbolName) {
  // Only the two filled symbols get their own colour; any other symbol, including the idle
  // record.circle, is grey.
  if (symbolName == u"record.circle.fill") return QColor(0xff, 0x3b, 0x30);
  if (symbolName == u"pause.circle.fill") return QColor(0xff, 0x95, 0x00);
  return QColor(0xb0, 0xb0, 0xb5);
}

}  // namespace

TrayIcon::TrayIcon(AppViewModel& model, SecondaryWindows& windows, StatusMenuPanelHooks panels,
                                     std::function<void()> quit, QObject* parent)
    : QObject(parent), model_(model), windows_(windows), panels_(std::move(panels)), quit_(std::move(quit)) {
  // Like every subscription of the shell, these run on a later turn than
  // the change.
  const auto badge = [this] { updateTrayBadge(model_.session().recordingState()); };
  // One badge update serves all three signals, since the idle title depends on both automation
  // flags.
  connect(&model_.session(), &SessionModel::recordingStateChanged, this, badge, Qt::QueuedConnection);
  connect(&model_.automation(), &AutomationModel::isAISoundAutoArmedChanged, this, badge, Qt::QueuedConnection);
  connect(&model_.automation(), &AutomationModel::isScheduleArmedChanged, this, badge, Qt::QueuedConnection);
  // Only the tooltip changes with the elapsed time; the icon stays as set.
  connect(&model_.session(), &SessionModel::elapsedSecondsChanged, this, &TrayIcon::showElapsedTitle,
          Qt::QueuedConnection);
  connect(&model_.shortcutManager(), &ShortcutManager::bindingsChanged, this,
          &TrayIcon::refreshMenuShortcutTitles, Qt::QueuedConnection);
  setupTrayIcon();
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::setupTrayIcon() {
  // The old item leaves the tray before the new one enters, so there is
  // never more than one.
  icon_.reset();
  menu_ = std::make_unique<QMenu>();
  icon_ = std::make_unique<QSystemTrayIcon>();
  // The idle badge, shown until the first state change arrives.
  setBadge(u"record.circle"_s, AppBrand::fullName, u" "_s + AppBrand::shortName);

  addItem(::tr(u"리모컨 앞으로 가져오기"_s, u"Bring Control Bar to Front"_s), [this] { bringControlBarToFront(); });
  menu_->addSeparator();
  // Left untitled here; refreshMenuShortcutTitles below gives these four items their text with the
  // current shortcut labels.
  menuRecordItem_ = addItem({}, [this] { model_.toggleStartStopRecording(); });
  menuPauseItem_ = addItem({}, [this] { model_.togglePauseResume(); });
  menuCaptureItem_ = addItem({}, [this] { model_.takeScreenshot(); });
  menuAIAutoItem_ = addItem({}, [this] { model_.toggleAISoundAutoMode(); });
  menu_->addSeparator();
  addItem(::tr(u"✨ 내장 녹화 보관함 · 무손실 자르기 · AI 자막(.srt)…"_s, u"✨ Media Library · 1s Trim · AI Subtitles (.srt)…"_s),
          [this] { windows_.openLibraryWindow(); });
  addItem(::tr(u"✏️ 형광펜·레이저 화면 판서 바 열기/닫기"_s, u"✏️ Toggle Screen Drawing Palette"_s),
          [this] { model_.live().toggleLiveDrawingPalette(); });
  addItem(::tr(u"📡 원클릭 라이브 송출 설정…"_s, u"📡 Live Broadcast Setup…"_s), [this] { windows_.openLiveSetupWindow(); });
  addItem(::tr(u"🙈 방송 화면 가림(보호막) 켜기/끄기"_s, u"🙈 Toggle Live Privacy Shield"_s),
          [this] { model_.live().togglePrivacyShield(); });
  addItem(::tr(u"2단 음량 믹서 펼치기/접기"_s, u"Toggle 2nd-Tier Volume Mixer"_s), [this] { toggleAudioMixerBarFromMenu(); });
  addItem(::tr(u"음량 믹서 상세 창 열기…"_s, u"Open Volume Mixer Window…"_s), [this] { windows_.toggleAudioMixerWindow(); });
  addItem(::tr(u"자동 예약 스케줄러 열기…"_s, u"Open Auto-Recording Scheduler…"_s), [this] { windows_.toggleScheduleWindow(); });
  addItem(::tr(u"환경설정 · 워터마크 · 언어 · 단축키…"_s, u"Settings · Watermark · Language · Shortcuts…"_s),
          [this] { windows_.openSettingsWindow(); });
  addItem(::tr(u"저장 폴더 열기"_s, u"Open Save Folder"_s), [this] { model_.openSaveFolder(); });
  addItem(::tr(u"권한 안내 창 열기"_s, u"Open Permissions Guide"_s), [this] { model_.openPermissionGuideWindow(); });
  addApplicationMenu();
  menu_->addSeparator();
  // If quit_ is empty the item does nothing.
  QAction* quit = addItem(::tr(AppBrand::fullName + u" 종료"_s, u"Quit "_s + AppBrand::fullName),
                          [this] { if (quit_) quit_(); });
  // Gives the item the Ctrl+Q shortcut that MainMenuKeys also acts on in the program's windows.
  quit->setShortcut(QKeySequence(u"Ctrl+Q"_s));

  icon_->setContextMenu(menu_.get());
  // A click on the icon itself opens the menu too, as on desktops whose
  // trays only send activations.
  connect(icon_.get(), &QSystemTrayIcon::activated, menu_.get(), [menu = menu_.get()](auto reason) {
    // Only a plain click (Trigger) pops up the menu, at the pointer; other activations are left to
    // the context menu.
    if (reason == QSystemTrayIcon::Trigger) menu->popup(QCursor::pos());
  });
  icon_->show();
  refreshMenuShortcutTitles();

  tellIfNoTray();
}

void TrayIcon::tellIfNoTray() {
  // The toast is shown at most once per object, and not at all when a tray exists.
  if (toldNoTray_ || QSystemTrayIcon::isSystemTrayAvailable()) return;
  // While the workspace is locked only the terms and the permission guide
  // are on screen, and the toast would go unseen: it waits for the unlock.
  if (!model_.startupGate().isWorkspaceUnlocked()) {
    // The connection is made only once; later calls while locked find it in place and just wait.
    if (!waitsForWorkspace_)
      waitsForWorkspace_ = connect(&model_.startupGate(), &StartupGateModel::isWorkspaceUnlockedChanged, this,
                                   &TrayIcon::tellIfNoTray, Qt::QueuedConnection);
    return;
  }
  // Once unlocked the wait is ended so this is not called again; disconnecting a connection never
  // made does nothing.
  disconnect(waitsForWorkspace_);
  toldNoTray_ = true;
  model_.session().showToast(::tr(u"이 데스크톱에는 시스템 트레이가 없어 상태 아이콘을 표시할 수 없습니다. 리모컨과 Ctrl+Q를 사용하세요."_s,
                                  u"This desktop has no system tray, so the status icon cannot be shown. Use the control bar and Ctrl+Q."_s),
                             6.5);
}

void TrayIcon::addApplicationMenu() {
  // A submenu titled with the program's name groups About, the library and the settings.
  QMenu* application = menu_->addMenu(AppBrand::fullName);
  addItem(::tr(AppBrand::fullName + u" 정보"_s, u"About "_s + AppBrand::fullName), [this] { windows_.openAboutWindow(); },
          application);
  addItem(::tr(u"내장 녹화 보관함 · 컷편집 · AI 자막…"_s, u"Media Library · Trim · AI Subtitles…"_s),
          [this] { windows_.openLibraryWindow(); }, application);
  QAction* settings = addItem(::tr(u"설정 및 사용 설명서…"_s, u"Settings & User Guide…"_s),
                              [this] { windows_.openSettingsWindow(); }, application);
  settings->setShortcut(QKeySequence(u"Ctrl+,"_s));
}

QAction* TrayIcon::addItem(const QString& title, std::function<void()> action, QMenu* menu) {
  // Items go to the top menu unless a submenu is given.
  QAction* item = (menu ? menu : menu_.get())->addAction(title);
  // The action is moved into the slot, which lives as long as the item; the item is returned so
  // callers can set texts or shortcuts.
  connect(item, &QAction::triggered, this, [action = std::move(action)] { action(); });
  return item;
}

void TrayIcon::refreshMenuShortcutTitles() {
  struct Titled {
    QAction* item;
    QString ko, en;
    ShortcutAction action;
  };
  // Each title is prefix + shortcut label + ")", so in English the pause item reads "Pause /
  // Resume (" + label + ")".
  const Titled items[] = {
      {menuRecordItem_, u"녹화 시작 / 완료 ("_s, u"Start / Stop Recording ("_s, ShortcutAction::toggleRecord},
      {menuPauseItem_, u"일시정지 / 이어찍기 ("_s, u"Pause / Resume ("_s, ShortcutAction::togglePause},
      {menuCaptureItem_, u"화면 사진 캡처 ("_s, u"Take Screenshot ("_s, ShortcutAction::takeScreenshot},
      {menuAIAutoItem_, u"✨ AI 소리 감지 자동녹화 ("_s, u"✨ AI Sound Auto-Record ("_s, ShortcutAction::toggleAISoundAuto},
  };
  for (const Titled& titled : items)
    if (titled.item)
      titled.item->setText(::tr(titled.ko, titled.en) + model_.shortcutManager().shortcutLabel(titled.action) + u")"_s);
}

void TrayIcon::updateTrayBadge(RecordingState state) {
  // Nothing to update before setupTrayIcon has made the icon.
  if (!icon_) return;
  switch (state) {
    case RecordingState::paused:
      setBadge(u"pause.circle.fill"_s, u"Paused"_s, ::tr(u" 일시정지"_s, u" Paused"_s));
      return;
    case RecordingState::recording:
      // While recording, the title is the elapsed time; showElapsedTitle keeps it current.
      setBadge(u"record.circle.fill"_s, u"Recording"_s, u" "_s + model_.session().formattedElapsed());
      return;
    default:
      break;
  }
  QString title = u" "_s + AppBrand::shortName;
  // Idle: AI sound auto-recording takes precedence over an armed schedule; with neither armed the
  // title is the short name.
  if (model_.automation().isAISoundAutoArmed())
    title = ::tr(u" ✨AI대기"_s, u" ✨AI"_s);
  else if (model_.automation().isScheduleArmed())
    title = ::tr(u" 예약ON"_s, u" Sched"_s);
  setBadge(u"record.circle"_s, AppBrand::fullName, title);
}

void TrayIcon::showElapsedTitle() {
  const RecordingState state = model_.session().recordingState();
  // Outside recording and paused, the badge's own title stands and the elapsed change is ignored.
  if (!icon_ || (state != RecordingState::recording && state != RecordingState::paused)) return;
  setTitle(u" "_s + model_.session().formattedElapsed());
}

void TrayIcon::setBadge(const QString& symbolName, const QString& accessibilityDescription,
                                 const QString& title) {
  symbolName_ = symbolName;
  accessibilityDescription_ = accessibilityDescription;
  // The symbol is drawn in the colour iconColour picks for it.
  icon_->setIcon(symbolIcon(symbolName, iconColour(symbolName)));
  setTitle(title);
}

void TrayIcon::setTitle(const QString& title) {
  title_ = title;
  // A tray has no text beside its icon: the title is its tooltip.
  icon_->setToolTip(title.trimmed());
}

void TrayIcon::bringControlBarToFront() {
  // While locked the workspace panels are not raised; the guide is asked for instead.
  if (model_.startupGate().isWorkspaceUnlocked()) {
    if (panels_.raiseWorkspacePanels) panels_.raiseWorkspacePanels();
  } else {
    model_.startupGate().setShowPermissionGuide(true);
  }
}

void TrayIcon::toggleAudioMixerBarFromMenu() {
  if (!model_.startupGate().isWorkspaceUnlocked()) {
    model_.openPermissionGuideWindow();
    return;
  }
  // An open mixer drawer is closed to none; any other drawer state opens the mixer.
  const bool mixerOpen = model_.session().activeDrawer() == ControlDrawerMode::audioMixer;
  model_.session().setActiveDrawer(mixerOpen ? ControlDrawerMode::none : ControlDrawerMode::audioMixer);
  // Raised and refitted after the change so the bar's new size shows.
  if (panels_.raiseAndRefitControlBar) panels_.raiseAndRefitControlBar();
}
