/*
 * Turns a schedule slot's state into a badge kind, then into the badge's text, colours and sizes,
 * and picks the colours of the panel behind the row. These are plain functions with no state,
 * called on every row read. A few fixed colours are reused, faded to low opacity for fills.
 */
#include "ui/scheduler/ScheduleRowLook.h"

#include "core/Localization.h"

using namespace Qt::StringLiterals;

namespace ScheduleRowLook {

namespace {

// The system colours of the dark appearance, as the other views draw them.
const QColor orange = QColor::fromRgbF(1.0f, 0.62f, 0.04f);
const QColor red = QColor::fromRgbF(1.0f, 0.27f, 0.23f);
const QColor green = QColor::fromRgbF(0.19f, 0.84f, 0.29f);
const QColor secondary = QColor::fromRgbF(1, 1, 1, 0.55f);

// The colour is taken by value, so the shared constants stay unchanged. Its alpha is replaced, not
// multiplied.
QColor faded(QColor colour, float opacity) {
  colour.setAlphaF(opacity);
  return colour;
}

QColor white(float opacity) { return QColor::fromRgbF(1, 1, 1, opacity); }

}  // namespace

Badge badgeFor(const ScheduleSlot& slot, bool recordingNow, bool doneToday, bool scheduleArmed) {
  // An invalid range outranks everything, even a recording in progress.
  if (!slot.isValidRange()) return Badge::invalid;
  if (recordingNow) return Badge::recording;
  if (doneToday) return Badge::saved;
  if (!slot.isEnabled) return Badge::off;
  // An enabled slot shows armed only while the whole schedule is armed.
  return scheduleArmed ? Badge::armed : Badge::masterOff;
}

BadgeStyle badgeStyle(Badge badge) {
  switch (badge) {
    case Badge::invalid:
      // Fields not named keep their defaults (10.5 px, bold, width 0), so this badge differs from
      // the default shape only in its narrower side margin.
      return {.text = tr(u"시간 오류"_s, u"Invalid"_s), .textColour = orange, .fill = faded(orange, 0.16f), .sideMargin = 7};
    case Badge::recording:
      return {.text = tr(u"● 녹화 중"_s, u"● REC"_s), .textColour = Qt::white, .fill = red};
    case Badge::saved:
      return {.text = tr(u"✓ 저장됨"_s, u"✓ Saved"_s),
              .textColour = QColor::fromRgbF(0.28f, 0.94f, 0.48f),
              .fill = faded(green, 0.18f)};
    // This badge is the only one without a capsule; it is medium weight with a fixed width of 48.
    case Badge::off:
      return {.text = tr(u"꺼짐"_s, u"Off"_s),
              .textColour = secondary,
              .fill = Qt::transparent,
              .bold = false,
              .sideMargin = 0,
              .width = 48};
    case Badge::armed:
      return {.text = tr(u"대기"_s, u"Armed"_s),
              .textColour = QColor::fromRgbF(0.3f, 0.95f, 0.5f),
              .fill = faded(green, 0.16f)};
    case Badge::masterOff:
      return {.text = tr(u"전체꺼짐"_s, u"Master Off"_s),
              .textColour = orange,
              .fill = faded(orange, 0.18f),
              .pixelSize = 10,
              .sideMargin = 7};
  }
  // This is reached only for a value outside the enum, and it returns the defaults with empty
  // text.
  return {};
}

PanelStyle panelStyle(bool recordingNow, bool doneToday, bool enabled) {
  // A recording overrides both the done and the enabled looks.
  if (recordingNow) return {faded(red, 0.18f), faded(red, 0.65f)};
  const QColor fill = white(enabled ? 0.06f : 0.025f);
  // The fill depends only on enabled; the outline turns green only for a slot done today.
  return {fill, doneToday ? faded(green, 0.4f) : white(0.08f)};
}

}  // namespace ScheduleRowLook
