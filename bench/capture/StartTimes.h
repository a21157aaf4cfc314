#pragma once

#include <QString>

#include <string>

// How long a recording takes to start: from the start call to its first
// picture, for the engine stage by stage and for FFmpeg as a whole.

// In a child process with a QGuiApplication, as a program makes its takes:
// the engine told the recording to come (the default area, 1280x720) and
// its idle monitor running, then four takes at `fps` into `folder`, each at
// rest a while after what came before, as the program waits for the key:
// the area's first, the area again, the full screen right after the user
// chose it, and the full screen again. Each waits for its first picture,
// records a moment more and stops. Prints each take's name and then one
// line per stage:
//   take <name>
//   stage <milliseconds after the start call> <name>
// Returns the process's exit code.
int timeEngineStarts(int fps, const QString& folder);

// In the parent: runs `timeEngineStart` as a child and FFmpeg's x11grab
// with libx264, `repeats` times each, and prints each one's stages and its
// time to the first picture, with the machine's load beside them.
// `condition` names the load the machine is under. False when a run failed.
bool compareStarts(const std::string& condition, int repeats, const std::string& folder);
