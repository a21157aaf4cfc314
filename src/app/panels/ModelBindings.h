#pragma once

#include "core/CaptureTypes.h"

#include <QObject>

#include <functional>
#include <initializer_list>

class AppViewModel;
class CaptureOverlays;
class ControlBarHost;
class StatusPanels;

// Keeps the shell's panels, overlays and windows in step with the model's
// published state. Every change is handled on a later turn of the main loop
// than the change itself, with the values it had then; so is the current
// state once, right after binding.
class ModelBindings : public QObject {
  Q_OBJECT

 public:
  // What other parts of the shell do on the model's changes.
  struct Handlers {
    std::function<void(RecordingState)> updateTrayBadge;
    std::function<void()> refreshMenuShortcutTitles;
    // The elapsed-time title of the tray icon, while recording or paused.
    std::function<void()> updateElapsedTitle;
    std::function<void(bool)> setPermissionWindowVisible;
    std::function<void()> closeTermsWindow;
  };

  ModelBindings(AppViewModel& model, ControlBarHost& controlBar, StatusPanels& statusPanels,
                CaptureOverlays& overlays, Handlers handlers, QObject* parent = nullptr);

  // Makes the subscriptions; once, at launch.
  void bindReactiveState();

  // The workspace was unlocked: creates what does not exist yet, brings it
  // to the front and applies the rules.
  void handleUnlock();

 private:
  // `snapshot` runs at each change of one of `sources` (signals of the model
  // or of one of its parts) and returns the handling to run later.
  template <typename Sender>
  void subscribe(Sender& sender, std::initializer_list<void (Sender::*)()> sources,
                 std::function<std::function<void()>()> snapshot) {
    const auto deliver = [this, snapshot] { deliverLater(snapshot); };
    connectAll(sender, sources, deliver);
    deliver();
  }
  // The same for a handling that reads two senders.
  template <typename First, typename Second>
  void subscribe(First& first, std::initializer_list<void (First::*)()> firstSources, Second& second,
                 std::initializer_list<void (Second::*)()> secondSources,
                 std::function<std::function<void()>()> snapshot) {
    const auto deliver = [this, snapshot] { deliverLater(snapshot); };
    connectAll(first, firstSources, deliver);
    connectAll(second, secondSources, deliver);
    deliver();
  }
  template <typename Sender, typename Deliver>
  void connectAll(Sender& sender, std::initializer_list<void (Sender::*)()> sources, const Deliver& deliver) {
    for (const auto source : sources) connect(&sender, source, this, deliver);
  }
  void deliverLater(const std::function<std::function<void()>()>& snapshot);
  void bindPanelSubscriptions();
  void bindOverlaySubscriptions();
  void bindWindowSubscriptions();

  AppViewModel& model_;
  ControlBarHost& controlBar_;
  StatusPanels& statusPanels_;
  CaptureOverlays& overlays_;
  Handlers handlers_;
};
