#pragma once

#include <QString>

// Records the whole screen with the engine on the real platform for about
// `seconds` at `fps` into `path` (HEVC or H.264), once the engine has made
// the recording's track ahead as the program does while it waits for the
// user, and prints what it cost this process:
//   cpu <seconds> recorded <seconds>      from the start to the finished file
//   ahead <cpu seconds>                   before the start call, what its
//                                         threads did for the recording (the
//                                         track made ahead, the capture's
//                                         frames) and the idle monitor that
//                                         runs all the same; not the main
//                                         thread, the bench's own, waiting
//   ahead-thread <cpu seconds> <name>     each thread name's share of it
//   window <seconds>                      the steady part: from 2.5 s in to
//                                         just before the stop; on a
//                                         `stillScreen` from when the
//                                         encoder's stream that the still
//                                         picture's first repeat restarts
//                                         has settled, which makes the
//                                         recording that much longer
//   thread <cpu seconds> <wakeups> <name> each thread name's share of it,
//                                         and how often it was woken; x264's
//                                         threads named after what they do
//   ended <cpu seconds> <wakeups> <names> the share of the threads that
//                                         ended in the window, and how
//                                         many of each name it began with
//   reading <cpu seconds>                 at most what the threads used
//                                         while they were read, which the
//                                         share of the ended ones holds
//   dropped <pictures>                    changed pictures the engine had
//                                         and the file did not get
//   lost <seconds> <cause>                a changed picture lost, when
//                                         (from the start call) and where
//                                         (see LossTrace)
//   convert <milliseconds>                one frame's BGRA to I420, as the
//                                         encoder converts it
// or, when it could not, `failed <why>` alone. Returns the process's exit
// code.
int recordWithEngine(int fps, double seconds, const QString& path, bool hevc, bool stillScreen);
