/*
 * Presents the save folder, output formats and file-naming settings of the preference model to the
 * settings tab, together with live previews of the resulting file names. Enum pickers map between
 * a value and its position in allCases order through indexOf and caseAt, so option lists, indices
 * and choices all agree on one ordering. Any naming preference change fires both settingsChanged
 * and previewsChanged, and the model's clock tick refreshes the previews alone. Without a model,
 * getters return empty or -1 values and actions do nothing.
 */
#include "ui/settings/SaveNamingTabState.h"

#include "core/FileFormats.h"
#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/automation/AutomationModel.h"
#include "model/preferences/PreferencesModel.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

template <typename E>
int indexOf(E value) {
  const auto cases = allCases(E{});
  const auto found = std::find(cases.begin(), cases.end(), value);
  return found == cases.end() ? -1 : static_cast<int>(found - cases.begin());
}

template <typename E>
std::optional<E> caseAt(int index) {
  const auto cases = allCases(E{});
  if (index < 0 || index >= static_cast<int>(cases.size())) return std::nullopt;
  return cases[static_cast<size_t>(index)];
}

template <typename E>
QStringList displayTitles() {
  QStringList titles;
  for (E value : allCases(E{})) titles << displayTitle(value);
  return titles;
}

}  // namespace

// changed fans out to the three notify signals, so a general refresh such as a language switch
// reaches every property.
SaveNamingTabState::SaveNamingTabState(QObject* parent) : ModelViewState(parent) {
  connect(this, &ModelViewState::changed, this, &SaveNamingTabState::textsChanged);
  connect(this, &ModelViewState::changed, this, &SaveNamingTabState::settingsChanged);
  connect(this, &ModelViewState::changed, this, &SaveNamingTabState::previewsChanged);
}

void SaveNamingTabState::followModel(AppViewModel& model) {
  // The same seven preference signals are followed twice, once per announcing signal, so every one
  // of them fires both settingsChanged and previewsChanged.
  for (auto announce : {&SaveNamingTabState::settingsChanged, &SaveNamingTabState::previewsChanged})
    follow(model.preferences(),
           {&PreferencesModel::saveDirectoryPathChanged, &PreferencesModel::useDateSubfolderChanged,
            &PreferencesModel::videoFileFormatChanged, &PreferencesModel::imageFileFormatChanged,
            &PreferencesModel::fileNamePrefixChanged, &PreferencesModel::fileNamingPatternChanged,
            &PreferencesModel::nextSequenceNumberChanged},
           announce);
  // The previews carry today's date and the time of day.
  follow(model.automation(), {&AutomationModel::currentClockTextChanged}, &SaveNamingTabState::previewsChanged);
}

QString SaveNamingTabState::languageTitle() const {
  // Both languages appear in either text, with the current language first, so the title stays
  // readable in the other language.
  return ::tr(u"표시 언어 (Display Language)"_s, u"Display Language (표시 언어)"_s);
}

QString SaveNamingTabState::languageHint() const {
  return ::tr(u"앱 재시작 없이 모든 메뉴가 즉시 전환됩니다"_s, u"Switches all menus instantly without restart"_s);
}

QString SaveNamingTabState::folderTitle() const {
  return ::tr(u"1. 저장 폴더 선택"_s, u"1. Save Destination Folder"_s);
}

QString SaveNamingTabState::folderCaption() const { return ::tr(u"현재 선택된 폴더"_s, u"Current Folder"_s); }

QString SaveNamingTabState::chooseFolderText() const { return ::tr(u"저장 폴더 선택…"_s, u"Choose Folder…"_s); }

// The folder opens in the desktop's file manager.
QString SaveNamingTabState::openFolderText() const { return ::tr(u"폴더 열기"_s, u"Open in File Manager"_s); }

QString SaveNamingTabState::dateSubfolderText() const {
  return ::tr(u"날짜별 하위 폴더(예: 2026-11-26)를 자동으로 만들어 하루치 녹화끼리 모아주기"_s,
              u"Automatically organize files into daily subfolders (e.g., 2026-11-26)"_s);
}

QString SaveNamingTabState::formatsTitle() const {
  return ::tr(u"2. 파일 저장 확장자 지정"_s, u"2. Output File Formats"_s);
}

QString SaveNamingTabState::videoFormatLabel() const { return ::tr(u"영상 녹화 확장자"_s, u"Video Format"_s); }

QString SaveNamingTabState::imageFormatLabel() const {
  return ::tr(u"화면 캡처(사진) 확장자"_s, u"Screenshot Format"_s);
}

QStringList SaveNamingTabState::videoFormatOptions() const { return displayTitles<VideoFileFormat>(); }

QStringList SaveNamingTabState::imageFormatOptions() const { return displayTitles<ImageFileFormat>(); }

QString SaveNamingTabState::namingTitle() const {
  return ::tr(u"3. 파일 이름 자동 생성 규칙"_s, u"3. Automatic File Naming Rules"_s);
}

QString SaveNamingTabState::prefixLabel() const {
  return ::tr(u"앞에 붙일 기본 이름 (과목·주제명)"_s, u"Filename Prefix"_s);
}

QString SaveNamingTabState::prefixPlaceholder() const {
  return ::tr(u"예: 파이썬수업, 디자인회의"_s, u"e.g., Lecture, Meeting"_s);
}

QString SaveNamingTabState::patternLabel() const { return ::tr(u"자동 파일명 패턴"_s, u"Naming Pattern"_s); }

QStringList SaveNamingTabState::patternOptions() const { return displayTitles<FileNamingPattern>(); }

QString SaveNamingTabState::resetSequenceText() const { return ::tr(u"순번 1번으로 초기화"_s, u"Reset to #1"_s); }

QString SaveNamingTabState::previewCaption() const {
  return ::tr(u"실제 저장될 파일명 미리보기"_s, u"Live Filename Preview"_s);
}

// Empty without a model.
QString SaveNamingTabState::folderPath() const { return model() ? model()->preferences().saveDirectoryPath() : QString(); }

bool SaveNamingTabState::useDateSubfolder() const { return model() && model()->preferences().useDateSubfolder(); }

void SaveNamingTabState::setUseDateSubfolder(bool on) {
  if (model()) model()->preferences().setUseDateSubfolder(on);
}

// -1 without a model or when the stored format is not among the cases.
int SaveNamingTabState::videoFormatIndex() const { return model() ? indexOf(model()->preferences().videoFileFormat()) : -1; }

int SaveNamingTabState::imageFormatIndex() const { return model() ? indexOf(model()->preferences().imageFileFormat()) : -1; }

QString SaveNamingTabState::prefix() const { return model() ? model()->preferences().fileNamePrefix() : QString(); }

void SaveNamingTabState::setPrefix(const QString& prefix) {
  if (model()) model()->preferences().setFileNamePrefix(prefix);
}

int SaveNamingTabState::patternIndex() const { return model() ? indexOf(model()->preferences().fileNamingPattern()) : -1; }

bool SaveNamingTabState::showsSequenceRow() const {
  // Hidden for the prefixDateTime pattern and whenever no model is attached.
  return model() && model()->preferences().fileNamingPattern() != FileNamingPattern::prefixDateTime;
}

QString SaveNamingTabState::sequenceText() const {
  // Without a model the number is empty, but the surrounding sentence is still built around it.
  const QString number = model() ? QString::number(model()->preferences().nextSequenceNumber()) : QString();
  return ::tr(u"다음 자동 순번: "_s + number + u"번 (중복 파일이 있으면 자동으로 다음 번호가 붙습니다)"_s,
              u"Next sequence number: #"_s + number + u" (auto-increments to avoid overwriting)"_s);
}

// Built by the preference model; these refresh on every clock tick as well as on any naming
// change.
QString SaveNamingTabState::videoPreview() const {
  return model() ? model()->preferences().previewVideoFilenameExample() : QString();
}

QString SaveNamingTabState::screenshotPreview() const {
  return model() ? model()->preferences().previewScreenshotFilenameExample() : QString();
}

void SaveNamingTabState::chooseVideoFormat(int index) {
  // caseAt runs before the model check. An out-of-range index or a missing model writes nothing.
  if (const auto format = caseAt<VideoFileFormat>(index); format && model()) model()->preferences().setVideoFileFormat(*format);
}

void SaveNamingTabState::chooseImageFormat(int index) {
  if (const auto format = caseAt<ImageFileFormat>(index); format && model()) model()->preferences().setImageFileFormat(*format);
}

void SaveNamingTabState::chooseNamingPattern(int index) {
  if (const auto pattern = caseAt<FileNamingPattern>(index); pattern && model())
    model()->preferences().setFileNamingPattern(*pattern);
}

void SaveNamingTabState::chooseFolder() {
  // A newly picked path reaches the tab through saveDirectoryPathChanged, which followModel maps
  // to both settingsChanged and previewsChanged.
  if (model()) model()->preferences().chooseSaveFolder();
}

void SaveNamingTabState::openFolder() {
  if (model()) model()->openSaveFolder();
}

void SaveNamingTabState::resetSequence() {
  // The reset reaches sequenceText and the previews through nextSequenceNumberChanged.
  if (model()) model()->preferences().resetSequenceNumber();
}
