#pragma once

#include <QString>

// Records the whole screen with the engine on the real platform for about
// `seconds` at `fps` into `path`, and prints what the recording cost this
// process from the start to the finished file:
//   cpu <seconds> recorded <seconds>
// Returns the process's exit code.
int recordWithEngine(int fps, double seconds, const QString& path);
