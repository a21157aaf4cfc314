#include "app/panels/PanelStack.h"

#include "platform/display/OwnWindowRegistry.h"
#include "platform/display/PanelWindowHints.h"
#include "platform/display/WindowStacking.h"

#include <QWindow>

#include <algorithm>

PanelStack::PanelStack(WindowStacking& stacking, QObject* parent) : QObject(parent), stacking_(stacking) {
  connect(&stacking_, &WindowStacking::restacked, this, &PanelStack::restackIfOutOfOrder);
}

void PanelStack::setLevel(QWindow& window, int level) {
  auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.window == &window; });
  if (entry == entries_.end()) {
    entries_.push_back({&window, level});
  } else {
    entry->level = level;
  }
  window.setFlag(Qt::WindowStaysOnTopHint, level > normalLevel);
  if (level > normalLevel) {
    restack();
  } else if (window.isVisible()) {
    PanelWindowHints::lowerNow(window);
  }
}

void PanelStack::remove(QWindow& window) {
  std::erase_if(entries_, [&](const Entry& e) { return !e.window || e.window == &window; });
}

std::vector<PanelStack::Entry> PanelStack::floatingByLevel() const {
  std::vector<Entry> floating;
  for (const Entry& e : entries_) {
    if (e.window && e.level > normalLevel && e.window->isVisible()) floating.push_back(e);
  }
  std::stable_sort(floating.begin(), floating.end(), [](const Entry& a, const Entry& b) { return a.level < b.level; });
  return floating;
}

void PanelStack::restack() {
  raisesWithoutOrder_ = 0;
  raiseInOrder();
}

void PanelStack::raiseInOrder() {
  for (const Entry& e : floatingByLevel()) PanelWindowHints::raiseNow(*e.window);
  emit restacked();
}

std::optional<uint32_t> PanelStack::lowestTopLevelAbove(int level) const {
  std::vector<uint32_t> higher;
  for (const Entry& e : floatingByLevel()) {
    if (e.level > level) higher.push_back(stacking_.topLevelOf(static_cast<uint32_t>(e.window->winId())));
  }
  // As the display stacks them: a window manager may keep them in an order
  // of its own.
  for (const uint32_t window : stacking_.stackingOrder()) {
    if (std::find(higher.begin(), higher.end(), window) != higher.end()) return window;
  }
  return std::nullopt;
}

void PanelStack::restackIfOutOfOrder() {
  std::vector<Placed> floating;
  for (const Entry& e : floatingByLevel()) {
    floating.push_back({stacking_.topLevelOf(static_cast<uint32_t>(e.window->winId())), e.level});
  }
  std::vector<uint32_t> order = stacking_.stackingOrder();
  // Our other windows (pop-ups, catchers, grab strips) are placed by whoever
  // shows them.
  std::erase_if(order, [&](uint32_t window) {
    return OwnWindowRegistry::shared().contains(window) &&
           std::none_of(floating.begin(), floating.end(), [&](const Placed& p) { return p.topLevel == window; });
  });
  if (isInOrder(order, floating)) {
    raisesWithoutOrder_ = 0;
    return;
  }
  // A window manager may keep a window where it is, whatever it is asked
  // (one it takes for full-screen, say): asking again at every report would
  // never end. A few tries see a report that came before a raise took effect.
  if (raisesWithoutOrder_ >= maxRaisesWithoutOrder) return;
  ++raisesWithoutOrder_;
  raiseInOrder();
}

bool PanelStack::isInOrder(const std::vector<uint32_t>& bottomToTop, const std::vector<Placed>& floating) {
  int previousLevel = normalLevel;
  bool seenFloating = false;
  for (const uint32_t window : bottomToTop) {
    const auto placed =
        std::find_if(floating.begin(), floating.end(), [&](const Placed& p) { return p.topLevel == window; });
    if (placed == floating.end()) {
      // Another window above one of ours.
      if (seenFloating) return false;
      continue;
    }
    if (placed->level < previousLevel) return false;
    previousLevel = placed->level;
    seenFloating = true;
  }
  return true;
}
