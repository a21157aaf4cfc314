/*
 * Presents the model's live settings to the setup window and writes each edit back. Reads go
 * through config(), which copies the model's configuration, or a default one without a model.
 * Writes go through change(), which reads the current configuration, applies one field and hands
 * the whole of it to setLiveConfig. Platform and corner choices go instead to their own calls on
 * the live model. The fixed texts come from a name table translated on every read. Platforms, bit
 * rates and corners are fixed-order lists that the window addresses by index, so an index from QML
 * is a position in those arrays.
 */
#include "ui/live/LiveSetupWindowState.h"

#include "core/Localization.h"
#include "model/AppViewModel.h"
#include "model/live/LiveModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <array>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Each row holds a lookup name and the two language versions handed to tr.
struct Text {
  QString name, ko, en;
};

// The window's texts that depend on nothing but the language.
const std::vector<Text>& fixedTexts() {
  // The table is built once, on first call. Names must be unique: fixedText returns the first
  // match, while texts() keeps the last one inserted for a name.
  static const std::vector<Text> table = {
      {u"title"_s, u"원클릭 라이브 송출 설정"_s, u"One-Click Live Broadcast Setup"_s},
      {u"subtitle"_s,
       u"최초 1회 스트림 키만 붙여넣어 두면, 다음부터는 리모컨에서 [라이브] 버튼 한 번으로 방송이 켜집니다."_s,
       u"Paste your Stream Key once — go live anytime in 1 click directly from the floating bar."_s},
      {u"start"_s, u"지금 바로 라이브 시작"_s, u"Go Live Now"_s},
      {u"end"_s, u"라이브 송출 종료"_s, u"End Broadcast"_s},
      {u"primaryCard"_s, u"1. 방송 플랫폼 선택 & 스트림 키 입력"_s, u"1. Broadcast Platform & Stream Key"_s},
      {u"serverLabel"_s, u"서버 주소 (RTMP)"_s, u"Server URL"_s},
      {u"serverPlaceholder"_s, u"rtmps://..."_s, u"rtmps://..."_s},
      {u"keyLabel"_s, u"스트림 키"_s, u"Stream Key"_s},
      {u"keyPrompt"_s, u"유튜브/치지직 스튜디오의 스트림 키 붙여넣기"_s, u"Paste your Stream Key here"_s},
      {u"showHideKey"_s, u"스트림 키 보기/숨기기"_s, u"Show/Hide Stream Key"_s},
      {u"paste"_s, u"붙여넣기"_s, u"Paste"_s},
      {u"dualCard"_s, u"2. 2개 플랫폼 동시 송출 (예: 유튜브 + 치지직)"_s,
       u"2. Dual Simulcast (Stream to 2 Platforms at Once)"_s},
      // The encoder here is software on any processor: the hint promises no
      // particular chip.
      {u"dualHint"_s, u"켜두면 추가 인코딩 부담 없이 한 번의 인코딩으로 두 방송국에 동시에 화면을 송출합니다."_s,
       u"Encodes once and streams simultaneously to two platforms with minimal CPU usage."_s},
      {u"secondServerLabel"_s, u"2번째 서버 주소"_s, u"2nd Server URL"_s},
      {u"secondServerPlaceholder"_s, u"rtmp://..."_s, u"rtmp://..."_s},
      {u"secondKeyLabel"_s, u"2번째 스트림 키"_s, u"2nd Stream Key"_s},
      {u"secondKeyPrompt"_s, u"두 번째 플랫폼 스트림 키"_s, u"Second platform Stream Key"_s},
      {u"backupCard"_s, u"3. 원본 동시 녹화 백업 & 송출 화질"_s, u"3. Local MP4 Simul-Recording & Stream Bitrate"_s},
      // The backup goes to this computer's save folder.
      {u"backup"_s,
       u"라이브 송출과 동시에 내 컴퓨터 저장 폴더에도 깨끗한 원본 영상(MP4/MOV) 자동 백업하기 (강력 추천)"_s,
       u"Automatically save a full-quality local MP4/MOV backup while streaming live (Recommended)"_s},
      {u"bitrateLabel"_s, u"라이브 전송 화질 (비트레이트)"_s, u"Live Video Bitrate"_s},
      {u"shieldCard"_s, u"4. [🙈 화면 가림] 대기 문구 & 동그란 웹캠(PIP) 설정"_s,
       u"4. Privacy Shield Message & Circular Webcam PIP"_s},
      {u"shieldTitleLabel"_s, u"화면 가림 제목"_s, u"Shield Title"_s},
      {u"shieldTitlePlaceholder"_s, u"잠시만 기다려 주세요"_s, u"Please Stand By"_s},
      {u"shieldSubtitleLabel"_s, u"화면 가림 부제목"_s, u"Shield Subtitle"_s},
      {u"shieldSubtitlePlaceholder"_s, u"곧 방송이 다시 이어집니다"_s, u"Be Right Back"_s},
      {u"mute"_s, u"화면 가림이 켜져 있는 동안 방송 소리(컴퓨터 소리·마이크)도 함께 음소거하기"_s,
       u"Also mute outgoing audio while Privacy Shield is active"_s},
      {u"cornerLabel"_s, u"동그란 내 얼굴 웹캠(PIP) 기본 위치"_s, u"Circular Webcam PIP Position"_s},
      {u"dualOn"_s, u"동시 송출 켜짐"_s, u"Dual ON"_s},
      {u"dualOff"_s, u"꺼짐"_s, u"Off"_s},
      {u"tipStart"_s, u"단축키 팁: 방송 도중 ["_s, u"Tip: Press ["_s},
      {u"tipEnd"_s, u"] 키를 누르면 즉시 화면이 가려집니다!"_s,
       u"] anytime during a broadcast to instantly toggle Privacy Shield!"_s},
  };
  return table;
}

// This is a linear scan; a misspelled name yields an empty string rather than an error.
QString fixedText(const QString& name) {
  for (const Text& text : fixedTexts())
    if (text.name == name) return ::tr(text.ko, text.en);
  return {};
}

// kbps is the value stored in the configuration; ko and en are its labels.
struct BitrateChoice {
  int kbps;
  QString ko, en;
};

// This order is shared by bitrateChoices, bitrateIndex and chooseBitrate, so label i always stands
// for bitrates[i].kbps.
const std::array<BitrateChoice, 3> bitrates = {{
    {2500, u"안정형 (2,500 kbps · 와이파이 권장)"_s, u"Stable (2,500 kbps · Wi-Fi)"_s},
    {4500, u"고화질 표준 (4,500 kbps · FHD 권장)"_s, u"Standard HD (4,500 kbps · 1080p)"_s},
    {6500, u"초고화질 (6,500 kbps · 유선랜 권장)"_s, u"Ultra HD (6,500 kbps · Fast Net)"_s},
}};

// These are the fixed orders of the platform and corner chips; chip indices from the window are
// positions here.
constexpr auto platforms = allCases(StreamingPlatform{});
constexpr auto corners = allCases(WebcamCorner{});

// Builds one chip per platform, marking only the one equal to `selected` as selected.
QVariantList platformChips(StreamingPlatform selected) {
  QVariantList chips;
  for (StreamingPlatform platform : platforms)
    chips.append(QVariantMap{{u"title"_s, displayName(platform)},
                             {u"symbol"_s, iconName(platform)},
                             {u"selected"_s, platform == selected}});
  return chips;
}

}  // namespace

void LiveSetupWindowState::followModel(AppViewModel& model) {
  follow(model.live(), {&LiveModel::liveConfigChanged, &LiveModel::isLiveStreamingChanged});
  // The tip names the shield's shortcut as it is bound now.
  followShortcuts(model);
}

LiveStreamConfig LiveSetupWindowState::config() const {
  // Without a model every getter reads a default configuration, and the setters do nothing.
  return model() ? model()->live().liveConfig() : LiveStreamConfig();
}

template <typename Apply>
void LiveSetupWindowState::change(const Apply& apply) {
  if (!model()) return;
  // The configuration is read afresh on each edit rather than cached, so changes made elsewhere
  // since the last read are kept.
  LiveStreamConfig changedConfig = model()->live().liveConfig();
  apply(changedConfig);
  model()->live().setLiveConfig(changedConfig);
}

template <typename T>
void LiveSetupWindowState::assign(T LiveStreamConfig::*field, const T& value) {
  change([&](LiveStreamConfig& changedConfig) { changedConfig.*field = value; });
}

void LiveSetupWindowState::assign(int destination, QString LiveDestination::*field, const QString& value) {
  // The bound is the size of liveDestinationSlots, so -1, or an index equal to the slot count,
  // leaves the configuration unchanged.
  if (destination < 0 || destination >= static_cast<int>(liveDestinationSlots.size())) return;
  change([&](LiveStreamConfig& changedConfig) { changedConfig.destinations[destination].*field = value; });
}

QVariantMap LiveSetupWindowState::texts() const {
  QVariantMap map;
  // The texts are translated on each read, so the window shows the new language once changed
  // fires.
  for (const Text& text : fixedTexts()) map.insert(text.name, ::tr(text.ko, text.en));
  return map;
}

QString LiveSetupWindowState::shortcutTip() const {
  const QString label = shortcutLabel(ShortcutAction::togglePrivacyShield);
  // The brackets live in the two fixed halves, so the current label always appears wrapped as
  // [label].
  return fixedText(u"tipStart"_s) + label + fixedText(u"tipEnd"_s);
}

bool LiveSetupWindowState::isLive() const { return model() && model()->live().isLiveStreaming(); }

// front() reads the first destination, which the configuration must hold. Keys on later
// destinations never enable starting.
bool LiveSetupWindowState::canStart() const { return !config().destinations.front().streamKey.trimmed().isEmpty(); }

QVariantList LiveSetupWindowState::destinations() const {
  QVariantList list;
  // Every destination in the configuration is listed, whether or not dual streaming is on.
  for (const LiveDestination& destination : config().destinations)
    list.append(QVariantMap{{u"platformChips"_s, platformChips(destination.platform)},
                            {u"serverURL"_s, destination.serverURL},
                            {u"streamKey"_s, destination.streamKey}});
  return list;
}

void LiveSetupWindowState::setServerURL(int destination, const QString& value) {
  assign(destination, &LiveDestination::serverURL, value);
}

void LiveSetupWindowState::setStreamKey(int destination, const QString& value) {
  assign(destination, &LiveDestination::streamKey, value);
}

bool LiveSetupWindowState::dualStream() const { return config().enableDualStream; }
void LiveSetupWindowState::setDualStream(bool value) { assign(&LiveStreamConfig::enableDualStream, value); }
// The switch text follows the stored flag, not the switch's own state in the window.
QString LiveSetupWindowState::dualSwitchText() const { return fixedText(dualStream() ? u"dualOn"_s : u"dualOff"_s); }

bool LiveSetupWindowState::localBackup() const { return config().recordLocalBackupWhileLive; }
void LiveSetupWindowState::setLocalBackup(bool value) { assign(&LiveStreamConfig::recordLocalBackupWhileLive, value); }

QStringList LiveSetupWindowState::bitrateChoices() const {
  QStringList choices;
  // Only the labels go to the window; the kbps values stay here.
  for (const BitrateChoice& choice : bitrates) choices.append(::tr(choice.ko, choice.en));
  return choices;
}

int LiveSetupWindowState::bitrateIndex() const {
  const int kbps = config().videoBitrateKbps;
  const auto found = std::find_if(bitrates.begin(), bitrates.end(), [kbps](const auto& c) { return c.kbps == kbps; });
  // This needs an exact kbps match: a stored 4500 gives 1, while 3000 gives -1, so no choice
  // appears selected.
  return found == bitrates.end() ? -1 : static_cast<int>(found - bitrates.begin());
}

QString LiveSetupWindowState::shieldTitle() const { return config().privacyShieldTitle; }
void LiveSetupWindowState::setShieldTitle(const QString& value) { assign(&LiveStreamConfig::privacyShieldTitle, value); }
QString LiveSetupWindowState::shieldSubtitle() const { return config().privacyShieldSubtitle; }
void LiveSetupWindowState::setShieldSubtitle(const QString& value) {
  assign(&LiveStreamConfig::privacyShieldSubtitle, value);
}
bool LiveSetupWindowState::muteDuringShield() const { return config().muteAudioDuringShield; }
void LiveSetupWindowState::setMuteDuringShield(bool value) { assign(&LiveStreamConfig::muteAudioDuringShield, value); }

QVariantList LiveSetupWindowState::cornerChips() const {
  // `selected` is read once, so every chip is compared against the same configuration.
  const WebcamCorner selected = config().webcamCorner;
  QVariantList chips;
  for (WebcamCorner corner : corners)
    chips.append(QVariantMap{{u"title"_s, symbol(corner) + u" "_s + title(corner)}, {u"selected"_s, corner == selected}});
  return chips;
}

void LiveSetupWindowState::selectPlatform(int destination, int index) {
  // Negative numbers are rejected before the conversion to size_t, where -1 would wrap to a huge
  // value.
  if (model() && destination >= 0 && index >= 0 && index < static_cast<int>(platforms.size()))
    model()->live().selectPlatform(static_cast<size_t>(destination), platforms[index]);
}

void LiveSetupWindowState::chooseBitrate(int index) {
  // An index outside the table changes nothing; index 2 stores 6500.
  if (index >= 0 && index < static_cast<int>(bitrates.size()))
    assign(&LiveStreamConfig::videoBitrateKbps, bitrates[index].kbps);
}

void LiveSetupWindowState::chooseCorner(int index) {
  // The corner goes through setWebcamCorner rather than change().
  if (model() && index >= 0 && index < static_cast<int>(corners.size())) model()->live().setWebcamCorner(corners[index]);
}

void LiveSetupWindowState::pasteStreamKey(int destination) {
  const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
  // mimeData may be null, so it is checked before hasText.
  if (!clipboard || !clipboard->hasText()) return;
  // Trimming can leave an empty key, which still replaces the old one through setStreamKey.
  setStreamKey(destination, clipboard->text().trimmed());
}

void LiveSetupWindowState::startBroadcast() {
  // Without a model, starting and stopping do nothing.
  if (model()) model()->startLiveBroadcast();
}

void LiveSetupWindowState::stopBroadcast() {
  if (model()) model()->stopLiveBroadcast();
}
