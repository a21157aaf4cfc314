/*
 * Builds the settings window's frame from a fixed table of four tabs, keeps the shown tab, and
 * turns the startup gate's permission check into the badge. The shown tab changes only through
 * select, which ignores indexes outside the table and the tab already shown. Clicks, the window
 * coming on screen and new preference requests all end there, and seenRequest_ keeps a repeated
 * request for the same index from moving the window off a tab the user clicked.
 */
#include "ui/settings/SettingsWindowState.h"

#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/preferences/PreferencesModel.h"
#include "model/services/PermissionManager.h"
#include "model/shortcuts/ShortcutManager.h"
#include "model/startup/StartupGateModel.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

struct Tab {
  QString ko, en, symbol;
};

// Titles hold both languages, and tabTitles passes them to ::tr on every read, so after
// textsChanged the views get the current language.
const std::array<Tab, 4>& tabs() {
  static const std::array<Tab, 4> table = {{
      {u"사용 설명서"_s, u"User Guide"_s, u"book.pages.fill"_s},
      {u"저장 폴더 · 파일명"_s, u"Save & Naming"_s, u"folder.badge.gearshape"_s},
      {u"단축키 변경"_s, u"Shortcuts"_s, u"keyboard.fill"_s},
      {u"AI 자동녹화 · 화질"_s, u"AI Auto & Quality"_s, u"sparkles.tv.fill"_s},
  }};
  return table;
}

// The save and naming row of the table, shown before any request is applied.
constexpr int saveRulesTab = 1;

bool isTab(int index) { return index >= 0 && index < static_cast<int>(tabs().size()); }

}  // namespace

SettingsWindowState::SettingsWindowState(QObject* parent) : ModelViewState(parent), selectedTab_(saveRulesTab) {
  connect(this, &ModelViewState::changed, this, &SettingsWindowState::textsChanged);
  connect(this, &ModelViewState::changed, this, &SettingsWindowState::badgeChanged);
}

void SettingsWindowState::followModel(AppViewModel& model) {
  // The first value is applied when the window comes on screen.
  seenRequest_ = model.preferences().requestedSettingsTabIndex();
  follow(model.preferences(), {&PreferencesModel::requestedSettingsTabIndexChanged}, &SettingsWindowState::followRequest);
  follow(model.permissionManager(), {&PermissionManager::hasScreenPermissionChanged}, &SettingsWindowState::badgeChanged);
}

QStringList SettingsWindowState::tabTitles() const {
  QStringList titles;
  for (const Tab& tab : tabs()) titles << ::tr(tab.ko, tab.en);
  return titles;
}

QStringList SettingsWindowState::tabSymbols() const {
  QStringList symbols;
  for (const Tab& tab : tabs()) symbols << tab.symbol;
  return symbols;
}

// False without a model, so the badge asks for a check until a model is set.
bool SettingsWindowState::permissionsReady() const { return model() && model()->startupGate().areAllPermissionsReady(); }

QString SettingsWindowState::badgeText() const {
  return permissionsReady() ? ::tr(u"권한 정상"_s, u"Permissions OK"_s) : ::tr(u"권한 확인"_s, u"Check Perms"_s);
}

QString SettingsWindowState::badgeSymbol() const {
  return permissionsReady() ? u"checkmark.shield.fill"_s : u"exclamationmark.triangle.fill"_s;
}

void SettingsWindowState::chooseTab(int tab) {
  if (model()) model()->shortcutManager().setRecordingAction(std::nullopt);
  select(tab);
}

void SettingsWindowState::cameOnScreen() {
  if (!model()) return;
  // Marking the request as seen here keeps followRequest from applying the same index a second
  // time.
  seenRequest_ = model()->preferences().requestedSettingsTabIndex();
  select(seenRequest_);
  // Its answer reaches the badge through the permission's own signal.
  model()->permissionManager().verifyScreenPermissionDeep();
}

void SettingsWindowState::openPermissionGuide() {
  if (model()) model()->openPermissionGuideWindow();
}

void SettingsWindowState::followRequest() {
  const int request = model()->preferences().requestedSettingsTabIndex();
  // Example: request 3 is applied, the user clicks tab 0, and the preference announces 3 again; it
  // equals seenRequest_, so it is ignored and tab 0 stays.
  if (request == seenRequest_) return;
  seenRequest_ = request;
  select(request);
}

void SettingsWindowState::select(int tab) {
  if (!isTab(tab) || tab == selectedTab_) return;
  selectedTab_ = tab;
  emit selectedTabChanged();
}
