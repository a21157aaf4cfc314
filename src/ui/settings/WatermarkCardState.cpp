/*
 * Presents the watermark part of the preferences: on or off, text, logo file, corner and opacity.
 * Every setter copies the whole watermark value from the preferences, changes one field and writes
 * the value back, so an edit never drops another field. Without a model, reads fall back to off,
 * empty, no logo, corner -1 and full opacity. The logo line and its problem text are derived on
 * each read from the stored path and the file on disk, and recheckLogo only announces
 * watermarkChanged again so views read them afresh.
 */
#include "ui/settings/WatermarkCardState.h"

#include "core/Localization.h"
#include "core/WatermarkConfig.h"
#include "model/AppViewModel.h"
#include "model/preferences/PreferencesModel.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Every write keeps opacity within these bounds; the lower bound is also exposed as lowestOpacity.
constexpr double lowestWatermarkOpacity = 0.2;
constexpr double highestWatermarkOpacity = 1.0;

// Edits one field of the model's watermark and writes the whole value back.
template <typename Edit>
void edit(AppViewModel* model, Edit change) {
  // Nothing is written without a model, so an edit made before the model is set is lost.
  if (!model) return;
  WatermarkConfig config = model->preferences().watermarkConfig();
  change(config);
  model->preferences().setWatermarkConfig(config);
}

}  // namespace

WatermarkCardState::WatermarkCardState(QObject* parent) : ModelViewState(parent) {
  connect(this, &ModelViewState::changed, this, &WatermarkCardState::languageChanged);
  connect(this, &ModelViewState::changed, this, &WatermarkCardState::watermarkChanged);
}

void WatermarkCardState::followModel(AppViewModel& model) {
  // The language switch reaches every property through `changed`: the
  // switch, the logo line and its warning are texts too.
  follow(model.preferences(), {&PreferencesModel::watermarkConfigChanged}, &WatermarkCardState::watermarkChanged);
}

QVariantMap WatermarkCardState::texts() const {
  return {
      {u"title"_s, ::tr(u"내 브랜드 로고 / 텍스트 워터마크 각인"_s, u"Custom Brand Logo & Text Watermark"_s)},
      {u"description"_s,
       ::tr(u"녹화 영상 및 라이브 방송 모서리에 내 채널명·회사명 텍스트나 투명 PNG 로고 이미지를 자동으로 새겨 무단 도용을 "
            u"방지합니다."_s,
            u"Automatically stamps your channel/company text or PNG logo onto recordings and live broadcasts."_s)},
      {u"textCaption"_s, ::tr(u"문구 입력"_s, u"Watermark Text"_s)},
      {u"textPlaceholder"_s, ::tr(u"예: © 내 채널명 · 무단배포 금지"_s, u"e.g. © My Studio • All Rights Reserved"_s)},
      {u"logoCaption"_s, ::tr(u"로고 이미지"_s, u"Logo Image"_s)},
      {u"chooseLogo"_s, ::tr(u"PNG/JPG 선택…"_s, u"Choose Logo…"_s)},
      {u"clearLogo"_s, ::tr(u"로고 제거"_s, u"Clear"_s)},
      {u"positionCaption"_s, ::tr(u"표시 위치"_s, u"Position"_s)},
  };
}

bool WatermarkCardState::enabled() const { return model() && model()->preferences().watermarkConfig().isEnabled; }

QString WatermarkCardState::enabledText() const {
  return enabled() ? ::tr(u"워터마크 켜짐"_s, u"Watermark ON"_s) : ::tr(u"워터마크 꺼짐"_s, u"Watermark OFF"_s);
}

QString WatermarkCardState::text() const { return model() ? model()->preferences().watermarkConfig().customText : QString(); }

bool WatermarkCardState::hasLogo() const { return model() && !model()->preferences().watermarkConfig().logoImagePath.isEmpty(); }

QString WatermarkCardState::logoText() const {
  if (!hasLogo()) return ::tr(u"선택된 로고 없음 (텍스트만 표시)"_s, u"No logo selected (Text only)"_s);
  // Only the file name is shown; the folder part of the stored path is dropped.
  return QFileInfo(model()->preferences().watermarkConfig().logoImagePath).fileName();
}

QString WatermarkCardState::logoProblem() const {
  if (!hasLogo()) return {};
  // The engine reads the file the same way and leaves out a logo it cannot read.
  const QString path = model()->preferences().watermarkConfig().logoImagePath.trimmed();
  if (!QFileInfo(path).isFile())
    return ::tr(u"로고 파일을 찾을 수 없습니다. 다시 선택할 때까지 워터마크는 문구만 새깁니다."_s,
                u"The logo file is missing. Until you choose it again, the watermark shows the text alone."_s);
  // Reached only for an existing file; canRead checks the format from the file's contents without
  // decoding the whole image.
  if (!QImageReader(path).canRead())
    return ::tr(u"로고 파일을 이미지로 읽을 수 없습니다. 다른 PNG/JPG를 고를 때까지 워터마크는 문구만 새깁니다."_s,
                u"The logo file is not a readable image. Until you choose another PNG/JPG, the watermark shows the "
                u"text alone."_s);
  return {};
}

QStringList WatermarkCardState::cornerOptions() const {
  QStringList titles;
  for (WatermarkCorner corner : allCases(WatermarkCorner{})) titles << localizedTitle(corner);
  return titles;
}

int WatermarkCardState::cornerIndex() const {
  if (!model()) return -1;
  const auto corners = allCases(WatermarkCorner{});
  // find returns end when the stored corner is not listed, which gives an index equal to the
  // number of corners, matching no option.
  return static_cast<int>(std::ranges::find(corners, model()->preferences().watermarkConfig().corner) - corners.begin());
}

double WatermarkCardState::opacity() const { return model() ? model()->preferences().watermarkConfig().opacity : 1; }

QString WatermarkCardState::opacityText() const {
  // Example: opacity 0.456 gives 45.6, which is truncated to 45 and shown as "Opacity 45%"; a NaN
  // or infinite value shows 0.
  const double percent = std::trunc(opacity() * 100);
  return ::tr(u"투명도 "_s, u"Opacity "_s) + QString::number(std::isfinite(percent) ? percent : 0, 'f', 0) + u"%"_s;
}

double WatermarkCardState::lowestOpacity() const { return lowestWatermarkOpacity; }

void WatermarkCardState::setEnabled(bool enabled) {
  edit(model(), [&](WatermarkConfig& config) { config.isEnabled = enabled; });
}

void WatermarkCardState::setText(const QString& text) {
  edit(model(), [&](WatermarkConfig& config) { config.customText = text; });
}

void WatermarkCardState::chooseLogo() {
  if (model()) model()->preferences().chooseWatermarkLogoFile();
}

void WatermarkCardState::clearLogo() {
  edit(model(), [](WatermarkConfig& config) { config.logoImagePath.clear(); });
}

void WatermarkCardState::chooseCorner(int index) {
  const auto corners = allCases(WatermarkCorner{});
  // Indexes outside the corner list are ignored before the model is touched.
  if (index < 0 || index >= static_cast<int>(corners.size())) return;
  edit(model(), [&](WatermarkConfig& config) { config.corner = corners[static_cast<size_t>(index)]; });
}

void WatermarkCardState::setOpacity(double opacity) {
  edit(model(), [&](WatermarkConfig& config) {
    // Example: 0.05 is stored as 0.2 and 1.4 as 1.0, while values inside the range are stored
    // unchanged.
    config.opacity = std::clamp(opacity, lowestWatermarkOpacity, highestWatermarkOpacity);
  });
}

// Nothing is cached, so announcing again makes views re-read the logo line and its problem, for
// instance after the file appears or changes on disk.
void WatermarkCardState::recheckLogo() { emit watermarkChanged(); }
