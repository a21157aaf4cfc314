#pragma once

#include "capture/engine/RecordingSessionRequest.h"

class CaptureTargetModel;
class PreferencesModel;

// What the chosen target and the preferences make of a recording: the
// request a start gives the engine once its file and broadcast are set, and
// the one the engine makes the next recording's track ahead for.
RecordingSessionRequest recordingRequest(const CaptureTargetModel& target, const PreferencesModel& preferences);
