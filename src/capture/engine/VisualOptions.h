#pragma once

#include "core/WatermarkConfig.h"
#include "live/LiveSettings.h"

#include <QString>

#include <cstdint>
#include <set>

// What the recording and the broadcast show over the screen, and which of
// our own windows the capture keeps.
struct VisualOptions {
  bool privacyShieldOn = false;
  bool muteAudioDuringShield = true;
  QString shieldTitle = QStringLiteral("잠시만 기다려 주세요");
  QString shieldSubtitle = QStringLiteral("곧 방송이 다시 이어집니다 • Please Stand By");
  bool webcamEnabled = false;
  WebcamCorner webcamCorner = WebcamCorner::bottomRight;
  double webcamSizeFraction = 0.2;
  WatermarkConfig watermarkConfig;
  std::set<uint32_t> capturableAnnotationWindowIDs;
};
