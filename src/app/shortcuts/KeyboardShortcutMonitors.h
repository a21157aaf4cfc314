#pragma once

#include "app/shortcuts/RecentKeyPresses.h"
#include "model/shortcuts/ShortcutAction.h"
#include "platform/input/KeyDownEvent.h"

#include <QObject>
#include <QPointer>

class AppViewModel;
class GlobalKeyMonitor;

// The two key monitors of the shortcuts: the global one sees key presses sent
// to other applications and only observes them; the local one, an event
// filter on the application, sees those sent to our own windows first and may
// swallow them. Together they record a shortcut while the settings ask for
// one, cancel a window pick on Escape and run the shortcut actions. A press
// typed into our window reaches both and acts once. Main thread only.
class KeyboardShortcutMonitors : public QObject {
  Q_OBJECT

 public:
  KeyboardShortcutMonitors(AppViewModel& model, GlobalKeyMonitor& globalMonitor, QObject* parent = nullptr);
  ~KeyboardShortcutMonitors() override;

  // Starts both monitors. The local one works also when the display offers no
  // global key events; false then, with the reason in the global monitor.
  bool install();
  void remove();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void handleGlobalKeyDown(const KeyDownEvent& event);
  // True when the press is swallowed.
  bool handleLocalKeyDown(const KeyDownEvent& event);
  bool cancelsWindowPicking(const KeyDownEvent& event) const;
  // Held keys repeat; a shortcut acts on the first press only, so a held
  // record shortcut cannot start and stop a recording over and over.
  void runShortcut(ShortcutAction action, const KeyDownEvent& event);

  QPointer<AppViewModel> model_;
  GlobalKeyMonitor& globalMonitor_;
  bool installed_ = false;
  RecentKeyPresses seenLocally_;
  RecentKeyPresses handledGlobally_;
};
