#pragma once

#include "core/ScheduleSlot.h"
#include "core/Setting.h"

#include <cmath>
#include <cstdint>
#include <vector>

// The automation's stored settings: each key, its value while nothing usable
// is stored, and what loading takes.
namespace AutomationSettings {

// The timetable. Loading it is more than taking it: a stored timetable that
// cannot be read is kept in the file (AutomationSchedule.cpp).
inline const Setting<std::vector<ScheduleSlot>, QByteArray> scheduleSlots{
    "Brivora.scheduleSlots.v1", {}, decodeScheduleSlots, encodeScheduleSlots};

inline const Setting<bool> isScheduleArmed{"Brivora.isScheduleArmed", false};
inline const Setting<bool> isAISoundAutoArmed{"Brivora.isAISoundAutoArmed", false};

// The sound trigger's silence before a clip is saved: at least 15 seconds.
inline const Setting<int, long long> aiSilenceTimeoutSeconds{
    "Brivora.aiSilenceTimeoutSeconds", 60, [](const long long& stored) -> std::optional<int> {
      if (stored < 15 || stored > INT32_MAX) return std::nullopt;
      return static_cast<int>(stored);
    }};

// The sound a clip waits for before it starts: at least 0.3 seconds. An
// endless hold is stored as text that reads back as nothing, so it is refused.
inline const Setting<double> aiTriggerHoldSeconds{"Brivora.aiTriggerHoldSeconds", 1.5,
                                                  [](const double& stored) -> std::optional<double> {
                                                    if (!std::isfinite(stored) || stored < 0.3) return std::nullopt;
                                                    return stored;
                                                  }};

// The level that counts as lecture sound, between 0.01 and 0.25.
inline const Setting<double> aiSoundThreshold{"Brivora.aiSoundThreshold", 0.042,
                                              [](const double& stored) -> std::optional<double> {
                                                if (!(stored >= 0.01 && stored <= 0.25)) return std::nullopt;
                                                return stored;
                                              }};

}  // namespace AutomationSettings
