/*
 * Exposes the live model to the broadcast drawer: before going live the stream key and local-copy
 * choice, during a broadcast the signal state, elapsed time, destinations and bitrate, and in both
 * cases the privacy shield and webcam picture-in-picture with its corner. Getters read the live
 * model on each call, and each symbol and text getter derives from its boolean getter, so they
 * always agree. Actions forward to the live model or AppViewModel; the local-copy toggle rewrites
 * the whole configuration. followModel watches the live signals these reads depend on, plus the
 * shortcut bindings used by the shield subtitle.
 */
#include "ui/controlbar/LiveDrawerState.h"

#include "core/Localization.h"
#include "live/LiveSettings.h"
#include "model/AppViewModel.h"
#include "model/live/LiveModel.h"
#include "ui/controlbar/LiveQualityText.h"

#include <QStringList>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

// One fixed order serves both cornerChips and chooseCorner, so a chip's index maps back to the
// same corner.
constexpr auto corners = allCases(WebcamCorner{});

// The bitrate is shown from the first measurement of at least this much.
constexpr int lowestShownBitrateKbps = 1;

QString signalStateName(LiveSignalQuality::State state) {
  switch (state) {
    case LiveSignalQuality::State::idle: return u"idle"_s;
    case LiveSignalQuality::State::connecting: return u"connecting"_s;
    case LiveSignalQuality::State::good: return u"good"_s;
    case LiveSignalQuality::State::congested: return u"congested"_s;
    case LiveSignalQuality::State::reconnecting: return u"reconnecting"_s;
    case LiveSignalQuality::State::failed: return u"failed"_s;
  }
  // Reached only for a value outside the listed states, which then yields an empty string.
  return {};
}

}  // namespace

bool LiveDrawerState::streaming() const { return model() && model()->live().isLiveStreaming(); }

QString LiveDrawerState::goLiveText() const { return ::tr(u"방송 시작"_s, u"Go Live"_s); }

bool LiveDrawerState::hasStreamKey() const {
  // trimmed() makes a key of only white space count as missing.
  return model() && !model()->live().liveConfig().destinations.front().streamKey.trimmed().isEmpty();
}

QString LiveDrawerState::streamKeySymbol() const { return hasStreamKey() ? u"checkmark.seal.fill"_s : u"key.fill"_s; }

QString LiveDrawerState::streamKeyText() const {
  if (!hasStreamKey()) return ::tr(u"스트림 키 등록…"_s, u"Set Stream Key…"_s);
  // Counts the destinations in use, while hasStreamKey looks at the first configured destination
  // alone.
  const auto destinations = model()->live().liveConfig().destinationsInUse();
  // With three destinations in use this gives the first platform's name followed by " +2"; a
  // single destination adds nothing.
  const QString more = destinations.size() > 1 ? u" +"_s + QString::number(destinations.size() - 1) : QString();
  return displayName(destinations.front().platform) + more;
}

bool LiveDrawerState::localCopyOn() const { return model() && model()->live().liveConfig().recordLocalBackupWhileLive; }

QString LiveDrawerState::localCopySymbol() const {
  return localCopyOn() ? u"checkmark.circle.fill"_s : u"circle"_s;
}

QString LiveDrawerState::localCopyText() const { return ::tr(u"MP4 동시저장"_s, u"Simul-Rec"_s); }

QString LiveDrawerState::localCopyHelp() const {
  return ::tr(u"라이브 송출과 동시에 내 컴퓨터 저장 폴더에도 깨끗한 원본 MP4를 자동 백업합니다"_s,
              u"Simultaneously save a clean local MP4 copy while streaming"_s);
}

QString LiveDrawerState::endLiveText() const { return ::tr(u"방송 종료"_s, u"End Live"_s); }

QString LiveDrawerState::signalState() const {
  // Without a model the drawer reports "idle", the same name an idle link gets.
  return model() ? signalStateName(model()->live().liveSignalQuality().state) : u"idle"_s;
}

QString LiveDrawerState::statusText() const {
  if (!model()) return {};
  // liveQualityText supplies the link's label, the same helper the automation section's on-air
  // test works beside.
  return u"LIVE "_s + model()->live().formattedLiveElapsed() + u" • "_s + liveQualityText(model()->live().liveSignalQuality());
}

QString LiveDrawerState::destinationText() const {
  if (!model()) return {};
  const auto destinations = model()->live().liveConfig().destinationsInUse();
  const int bitrate = model()->live().liveBitrateKbps();
  // Below 1 kbps only the first destination's name shows; two destinations at 4500 kbps instead
  // give both names joined by " + ", then " • 4500 kbps".
  if (bitrate < lowestShownBitrateKbps) return displayName(destinations.front().platform);
  QStringList names;
  for (const LiveDestination& destination : destinations) names.append(displayName(destination.platform));
  return names.join(u" + "_s) + u" • "_s + QString::number(bitrate) + u" kbps"_s;
}

bool LiveDrawerState::shieldOn() const { return model() && model()->live().isPrivacyShieldActive(); }

QString LiveDrawerState::shieldSymbol() const {
  return shieldOn() ? u"eye.slash.circle.fill"_s : u"hand.raised.shield.fill"_s;
}

QString LiveDrawerState::shieldTitle() const {
  return shieldOn() ? ::tr(u"🙈 화면 가림 작동중!"_s, u"🙈 Shield ACTIVE!"_s)
                    : ::tr(u"🙈 잠시 화면 가림"_s, u"🙈 Privacy Shield"_s);
}

QString LiveDrawerState::shieldSubtitle() const {
  if (shieldOn()) return ::tr(u"클릭하면 방송 화면 복귀"_s, u"Click to resume screen"_s);
  const QString label = shortcutLabel(ShortcutAction::togglePrivacyShield);
  // The label is looked up on each call, which is why followModel follows the shortcuts.
  return ::tr(u"비번 입력 시 대기화면 송출 ("_s + label + u")"_s, u"Stand-by screen ("_s + label + u")"_s);
}

bool LiveDrawerState::webcamOn() const { return model() && model()->live().isWebcamPIPEnabled(); }

QString LiveDrawerState::webcamSymbol() const {
  return webcamOn() ? u"video.circle.fill"_s : u"person.crop.circle.badge.plus"_s;
}

QString LiveDrawerState::webcamText() const {
  return webcamOn() ? ::tr(u"웹캠 ON"_s, u"Cam ON"_s) : ::tr(u"동그란 웹캠"_s, u"Webcam PIP"_s);
}

QVariantList LiveDrawerState::cornerChips() const {
  QVariantList chips;
  for (WebcamCorner corner : corners) {
    // The chip title is the corner's symbol rather than a translated name; without a model no chip
    // is selected.
    const bool selected = model() && model()->live().liveConfig().webcamCorner == corner;
    chips.append(QVariantMap{{u"title"_s, symbol(corner)}, {u"selected"_s, selected}});
  }
  return chips;
}

QString LiveDrawerState::settingsHelp() const {
  return ::tr(u"라이브 상세 설정 창 열기"_s, u"Open Live Broadcast Settings"_s);
}

void LiveDrawerState::startBroadcast() {
  if (model()) model()->startLiveBroadcast();
}

void LiveDrawerState::stopBroadcast() {
  if (model()) model()->stopLiveBroadcast();
}

void LiveDrawerState::openLiveSetup() {
  if (model()) model()->openLiveSetupWindow();
}

void LiveDrawerState::toggleLocalCopy() {
  if (!model()) return;
  LiveStreamConfig config = model()->live().liveConfig();
  config.recordLocalBackupWhileLive = !config.recordLocalBackupWhileLive;
  model()->live().setLiveConfig(config);
}

void LiveDrawerState::togglePrivacyShield() {
  if (model()) model()->live().togglePrivacyShield();
}

void LiveDrawerState::toggleWebcam() {
  if (model()) model()->live().toggleWebcamPIP();
}

void LiveDrawerState::chooseCorner(int index) {
  // Indices outside 0 to the corner count minus one, such as -1, are ignored.
  if (model() && index >= 0 && index < static_cast<int>(corners.size()))
    model()->live().setWebcamCorner(corners[static_cast<size_t>(index)]);
}

void LiveDrawerState::followModel(AppViewModel& model) {
  // liveElapsedSecondsChanged keeps statusText's elapsed time current, and liveConfigChanged
  // covers the key, local copy, destinations and webcam corner.
  follow(model.live(), {&LiveModel::isLiveStreamingChanged, &LiveModel::liveConfigChanged,
                        &LiveModel::liveSignalQualityChanged, &LiveModel::liveElapsedSecondsChanged,
                        &LiveModel::liveBitrateKbpsChanged, &LiveModel::isPrivacyShieldActiveChanged,
                        &LiveModel::isWebcamPIPEnabledChanged});
  followShortcuts(model);
}
