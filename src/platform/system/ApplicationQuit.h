#pragma once

#include <QString>

// How the program ends: the question asked before quitting while a file is
// being written, the application's normal termination and the immediate end
// of the process.
class ApplicationQuit {
 public:
  // A warning with a confirming and a cancelling button.
  struct Question {
    QString title;
    QString message;
    QString informativeText;
    QString confirmButton;
    QString cancelButton;
  };

  virtual ~ApplicationQuit() = default;

  // Brings the program to the front and asks modally; true only when the
  // confirming button was chosen.
  virtual bool confirm(const Question& question) = 0;
  // Ends the application through its event loop, so its about-to-quit
  // handlers run.
  virtual void terminate() = 0;
  // Ends the process at once with `status`; the event loop never runs again.
  virtual void exitProcess(int status) = 0;
};
