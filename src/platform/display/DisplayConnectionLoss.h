#pragma once

#include <functional>

// The end of the connection to the X server, as Qt's X11 plugin meets it: it
// says "The X11 connection broke ..." and then calls exit(1) on that same
// thread, from the event loop on the main thread, or from Xlib's I/O error
// handler on whichever thread was using the connection (Qt Quick's render
// thread too). exit() would run the atexit handlers and static destructors
// while the program's threads still run (Mesa's, registered once the first
// window was drawn, under the render thread), and those threads crash.
//
// While an object of this class lives, that message runs its action instead,
// once, before exit() is reached; the action ends the process itself through
// endProcess, so no destructor runs. A thread that meets the loss while the
// action runs waits for that end. One at a time.
class DisplayConnectionLoss {
 public:
  explicit DisplayConnectionLoss(std::function<void()> action);
  ~DisplayConnectionLoss();

  DisplayConnectionLoss(const DisplayConnectionLoss&) = delete;
  DisplayConnectionLoss& operator=(const DisplayConnectionLoss&) = delete;

  // Ends the process at once with `status`, after flushing the standard
  // streams: no atexit handler and no destructor runs.
  [[noreturn]] static void endProcess(int status);
};
