/*
 * Fakes behind PresentationOverlayServices for the overlay tests. Each call to services() builds a
 * fresh set: settings from the shared store, a clock and a pointer location read from values the
 * test changes, and new fake pointer monitor, key monitor and catch window. The services take
 * ownership of the fakes, while the raw pointers kept here refer to those made by the latest call.
 * The clock starts at 1000 seconds and advance adds to it.
 */
#pragma once

#include "core/SettingsStore.h"
#include "fakes/FakeGlobalKeyMonitor.h"
#include "overlay/FakePointerCatchWindow.h"
#include "overlay/presentation/PresentationOverlayServices.h"
#include "platform/input/GlobalPointerMonitor.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// Clicks and moves a test delivers.
struct FakePointerMonitor : GlobalPointerMonitor {
  bool start(Handlers newHandlers, QString&) override {
    ++starts;
    handlers = std::move(newHandlers);
    running = true;
    return true;
  }
  void stop() override {
    handlers = {};
    running = false;
  }
  bool isRunning() const override { return running; }

  Handlers handlers;
  bool running = false;
  int starts = 0;
};

// The services over fakes, with a clock and a pointer the test sets; the
// fakes stay reachable through the raw pointers.
struct OverlayFakes {
  std::shared_ptr<std::atomic<double>> time = std::make_shared<std::atomic<double>>(1000.0);
  std::shared_ptr<QPointF> pointer = std::make_shared<QPointF>(300, 300);
  FakePointerMonitor* pointerMonitor = nullptr;
  FakeGlobalKeyMonitor* keyMonitor = nullptr;
  std::vector<std::string> catcherLog;
  FakePointerCatchWindow* catcher = nullptr;

  PresentationOverlayServices services() {
    PresentationOverlayServices s;
    s.settings = &SettingsStore::shared();
    // The lambdas hold copies of the shared pointers, so clock and pointer stay valid even if the
    // services outlive this object.
    s.clock = [time = time] { return time->load(); };
    s.pointerLocation = [pointer = pointer] { return *pointer; };
    auto monitor = std::make_unique<FakePointerMonitor>();
    pointerMonitor = monitor.get();
    s.pointerMonitor = std::move(monitor);
    auto keys = std::make_unique<FakeGlobalKeyMonitor>();
    keyMonitor = keys.get();
    s.keyMonitor = std::move(keys);
    // The catch window logs into catcherLog by reference, so this object must outlive it.
    auto catchWindow = std::make_unique<FakePointerCatchWindow>(catcherLog);
    catcher = catchWindow.get();
    s.pointerCatcher = std::move(catchWindow);
    return s;
  }
  void advance(double seconds) { time->store(time->load() + seconds); }
};
