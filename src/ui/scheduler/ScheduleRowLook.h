#pragma once

#include "core/ScheduleSlot.h"

#include <QColor>
#include <QString>

// How a row of the scheduler window shows its slot's state: the status
// badge near its end and the panel behind the whole row.
namespace ScheduleRowLook {

enum class Badge { invalid, recording, saved, off, armed, masterOff };

// The first that holds, in this order: the times do not make a range,
// recording now, done today, switched off, the schedule armed, else the
// master switch is off.
Badge badgeFor(const ScheduleSlot& slot, bool recordingNow, bool doneToday, bool scheduleArmed);

struct BadgeStyle {
  QString text;  // in the interface language
  QColor textColour;
  QColor fill;  // transparent where the badge has no capsule
  double pixelSize = 10.5;
  bool bold = true;  // else medium
  int sideMargin = 8;
  int width = 0;  // 0: as wide as its text and margins
};
BadgeStyle badgeStyle(Badge badge);

struct PanelStyle {
  QColor fill;
  QColor outline;
};
PanelStyle panelStyle(bool recordingNow, bool doneToday, bool enabled);

}  // namespace ScheduleRowLook
