#pragma once

// Gives the memory encoders let go of back to the system. x264 and x265
// hold hundreds of megabytes of frames at 1080p, freed on threads of their
// own, and glibc keeps what a thread frees in that thread's arena for its
// next allocations: a program that waits between recordings, all day in
// the tray, would go on holding it. Takes a few milliseconds.
void returnFreedEncoderMemory();
