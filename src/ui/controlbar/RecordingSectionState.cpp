/*
 * Adapts the recording state, preferences and shortcuts for the control bar's recording section.
 * Readers derive button visibility, enablement, symbols and help texts from the session's
 * recording state, the chosen video format, the save folder and the current shortcut bindings.
 * Actions forward to the model and do nothing without one. The folder button's menu is described
 * as MenuEntry maps whose ids come back through chooseFolderMenuItem, which must recognise the
 * same strings that folderMenuEntries hands out.
 */
#include "ui/controlbar/RecordingSectionState.h"

#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/preferences/PreferencesModel.h"
#include "model/session/SessionModel.h"
#include "ui/controlbar/PullDownMenu.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// Tab indexes of the settings window: the guide opens on 0, the file naming rules on 1.
constexpr int settingsGuideTab = 0;
constexpr int settingsNamingTab = 1;
// Format menu ids are this prefix plus the format's raw value, so they cannot clash with the fixed
// ids, none of which starts with it.
const QString formatIDPrefix = u"format."_s;

}  // namespace

bool RecordingSectionState::showsPauseAndStop() const {
  if (!model()) return false;
  const RecordingState state = model()->session().recordingState();
  // Pause and stop show for both the recording and paused states, so the pause button doubles as
  // resume.
  return state == RecordingState::recording || state == RecordingState::paused;
}

bool RecordingSectionState::isPaused() const { return model() && model()->session().recordingState() == RecordingState::paused; }

// Enabled only in the idle state; any other state, or no model, disables it.
bool RecordingSectionState::recordEnabled() const {
  return model() && model()->session().recordingState() == RecordingState::idle;
}

// Only the starting state changes the label; while recording or paused it still reads Record, and
// the pause and stop buttons take over.
QString RecordingSectionState::recordText() const {
  if (model() && model()->session().recordingState() == RecordingState::starting) return ::tr(u"준비 중…"_s, u"Starting…"_s);
  return ::tr(u"녹화 시작"_s, u"Record"_s);
}

QString RecordingSectionState::recordHelp() const {
  // Without a model the label is empty, so the help ends in empty parentheses.
  const QString label = shortcutLabel(ShortcutAction::toggleRecord);
  return ::tr(u"선택한 화면과 소리 설정으로 즉시 녹화를 시작합니다 ("_s + label + u")"_s,
              u"Start recording immediately ("_s + label + u")"_s);
}

// Paused shows the play symbol for resuming; every other state shows the pause symbol.
QString RecordingSectionState::pauseSymbol() const { return isPaused() ? u"play.fill"_s : u"pause.fill"_s; }

QString RecordingSectionState::pauseText() const {
  return isPaused() ? ::tr(u"이어찍기"_s, u"Resume"_s) : ::tr(u"일시정지"_s, u"Pause"_s);
}

QString RecordingSectionState::stopText() const { return ::tr(u"녹화 완료"_s, u"Stop"_s); }
QString RecordingSectionState::shotText() const { return ::tr(u"캡처"_s, u"Shot"_s); }

QString RecordingSectionState::shotHelp() const {
  const QString label = shortcutLabel(ShortcutAction::takeScreenshot);
  return ::tr(u"현재 선택된 영역/창을 선명한 이미지로 캡처합니다 ("_s + label + u")"_s,
              u"Capture crisp screenshot ("_s + label + u")"_s);
}

QString RecordingSectionState::setupText() const { return ::tr(u"설정"_s, u"Setup"_s); }

QString RecordingSectionState::setupHelp() const {
  return ::tr(u"환경설정 · 언어(한/영) · 단축키 · 사용 설명서 열기"_s,
              u"Open Settings · Language · Shortcuts · User Guide"_s);
}

QString RecordingSectionState::quitText() const { return ::tr(u"종료"_s, u"Quit"_s); }

QString RecordingSectionState::quitHelp() const {
  return ::tr(AppBrand::fullName + u" 종료 (녹화 중이면 안전 저장 확인 창이 뜹니다)"_s,
              u"Quit "_s + AppBrand::fullName + u" (prompts to save if recording is active)"_s);
}

QString RecordingSectionState::formatBadge() const {
  return model() ? shortBadge(model()->preferences().videoFileFormat()) : QString();
}

QString RecordingSectionState::folderHelp() const {
  const QString badge = formatBadge();
  return ::tr(u"저장 폴더 열기/변경 및 확장자("_s + badge + u") 설정"_s,
              u"Open/change save folder & video format ("_s + badge + u")"_s);
}

QVariantList RecordingSectionState::folderMenuEntries() const {
  if (!model()) return {};
  // dirName takes the last path component: a save path of /home/me/Videos names the entry Videos.
  const QString folderName = QDir(model()->preferences().saveDirectoryPath()).dirName();
  QVariantList entries{
      MenuEntry::item(u"library"_s,
                      ::tr(u"✨ 내장 녹화 보관함 · 무손실 자르기 · AI 자막(.srt) 스튜디오…"_s,
                           u"✨ Media Library · 1s Trim · AI Subtitle (.srt) Studio…"_s),
                      u"film.stack.fill"_s),
      MenuEntry::separator(),
      MenuEntry::item(u"openSaveFolder"_s,
                      ::tr(u"현재 저장 폴더 열기 ("_s + folderName + u")"_s, u"Open Save Folder ("_s + folderName + u")"_s),
                      u"folder"_s),
      MenuEntry::item(u"chooseSaveFolder"_s, ::tr(u"저장 폴더 다른 곳으로 선택…"_s, u"Change Save Folder…"_s),
                      u"folder.badge.plus"_s),
      MenuEntry::separator(),
      MenuEntry::header(::tr(u"영상 저장 확장자 빠른 변경"_s, u"Video File Format"_s)),
  };
  // One item per format, in allCases order, with a check mark only on the format stored in the
  // preferences.
  for (VideoFileFormat format : allCases(VideoFileFormat{}))
    entries.append(MenuEntry::item(formatIDPrefix + rawValue(format), displayTitle(format), {},
                                   model()->preferences().videoFileFormat() == format));
  entries.append(MenuEntry::separator());
  entries.append(MenuEntry::item(
      u"namingRules"_s,
      ::tr(u"파일 이름 · 순번 · 날짜폴더 규칙 설정…"_s, u"Filename · Sequence · Date Folder Rules…"_s),
      u"textformat.123"_s));
  return entries;
}

void RecordingSectionState::toggleRecording() {
  if (model()) model()->toggleStartStopRecording();
}

void RecordingSectionState::togglePauseResume() {
  if (model()) model()->togglePauseResume();
}

void RecordingSectionState::stop() {
  // Like the record toggle: a slot started by the schedule is done for today.
  if (model()) model()->stopActiveRecording(true);
}

void RecordingSectionState::takeScreenshot() {
  if (model()) model()->takeScreenshot();
}

void RecordingSectionState::openSettings() {
  if (model()) model()->openSettingsWindow(settingsGuideTab);
}

void RecordingSectionState::quit() {
  if (model()) model()->requestSafeQuit();
}

// Unknown ids, including a format id that matches no current format, are ignored.
void RecordingSectionState::chooseFolderMenuItem(const QVariant& id) {
  if (!model()) return;
  const QString chosen = id.toString();
  if (chosen == u"library"_s) {
    model()->openLibraryWindow();
  } else if (chosen == u"openSaveFolder"_s) {
    model()->openSaveFolder();
  } else if (chosen == u"chooseSaveFolder"_s) {
    model()->preferences().chooseSaveFolder();
  } else if (chosen == u"namingRules"_s) {
    model()->openSettingsWindow(settingsNamingTab);
  } else if (chosen.startsWith(formatIDPrefix)) {
    // A format id is matched by rebuilding each format's id, so only an exact
    // prefix-plus-raw-value string changes the format.
    for (VideoFileFormat format : allCases(VideoFileFormat{}))
      if (formatIDPrefix + rawValue(format) == chosen) model()->preferences().setVideoFileFormat(format);
  }
}

void RecordingSectionState::followModel(AppViewModel& model) {
  // The recording state drives every button, the format and folder feed the badge and the menu,
  // and the shortcuts feed the help texts.
  follow(model.session(), {&SessionModel::recordingStateChanged});
  follow(model.preferences(), {&PreferencesModel::videoFileFormatChanged, &PreferencesModel::saveDirectoryPathChanged});
  followShortcuts(model);
}
