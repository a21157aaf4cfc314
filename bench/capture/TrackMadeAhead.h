#pragma once

// Waits with the event loop running until the track the engine makes ahead
// is done: its maker's threads (and the encoder threads they start) have
// stayed idle a while. As the program does, tell the engine the recording to
// come (RecordingEngine::expectRecording) before its idle monitor starts, so
// that only that track is made. False when it was not done in time.
bool awaitTrackMadeAhead();
