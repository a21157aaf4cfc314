#pragma once

#include <QString>

#include <string>

// How long a recording takes to start: from the start call to its first
// picture, for the engine stage by stage and for FFmpeg as a whole.

// In a child process with a QGuiApplication: with the idle monitor running
// and the engine at rest, as a program waits for the key, starts a
// full-screen recording at `fps` into `path`, waits for its first picture,
// records a moment more and stops. Prints one line per stage:
//   stage <milliseconds after the start call> <name>
// Returns the process's exit code.
int timeEngineStart(int fps, const QString& path);

// In the parent: runs `timeEngineStart` as a child and FFmpeg's x11grab
// with libx264, `repeats` times each, and prints each one's stages and its
// time to the first picture, with the machine's load beside them.
// `condition` names the load the machine is under. False when a run failed.
bool compareStarts(const std::string& condition, int repeats, const std::string& folder);
