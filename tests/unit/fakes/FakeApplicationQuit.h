#pragma once

#include "platform/system/ApplicationQuit.h"

#include <functional>
#include <vector>

// Answers the question as the test chose and records how the program was
// asked to end, instead of ending it.
struct FakeApplicationQuit : ApplicationQuit {
  bool confirm(const Question& question) override {
    questions.push_back(question);
    if (whileAsking) whileAsking();
    return confirms;
  }
  void terminate() override { ++terminations; }
  void exitProcess(int status) override {
    if (whenExiting) whenExiting();
    exitStatuses.push_back(status);
  }

  bool confirms = true;
  // Runs while the question is open, as the event loop of a modal dialog would.
  std::function<void()> whileAsking;
  // Runs as the process would end, to see what was done by then.
  std::function<void()> whenExiting;
  std::vector<Question> questions;
  int terminations = 0;
  std::vector<int> exitStatuses;
};
