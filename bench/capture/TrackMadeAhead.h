#pragma once

class RecordingEngine;

// Tells the engine the recording's frame rate and codec, as the program
// does once its workspace opens, long before a recording, and waits with
// the event loop running until the track made ahead for them is done: its
// maker's threads (and the encoder threads they start) have stayed idle a
// while. Call with the idle monitor started. False when that did not happen
// in time.
bool makeTrackAhead(RecordingEngine& engine, int fps, bool useHEVC);
