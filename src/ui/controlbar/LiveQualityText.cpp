/*
 * Turns a live link's quality into the control bar's text, naming failure only when a failed link
 * carries no label.
 */
#include "ui/controlbar/LiveQualityText.h"

#include "core/Localization.h"

using namespace Qt::StringLiterals;

bool isLinkAlive(const LiveSignalQuality& quality) { return quality.state != LiveSignalQuality::State::failed; }

QString liveQualityText(const LiveSignalQuality& quality) {
  const QString label = quality.label();
  if (isLinkAlive(quality) || !label.isEmpty()) return label;
  return ::tr(u"라이브 송출 실패"_s, u"Live broadcast failed"_s);
}
