#pragma once

// The second-tier drawer of the control bar that is open; at most one.
enum class ControlDrawerMode { none, audioMixer, microphone, liveStream, presentation };
