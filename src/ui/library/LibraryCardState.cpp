/*
 * Stores the entry a card shows. In `show`, load() runs before `changed` is emitted, so bindings
 * re-read state that is already loaded.
 */
#include "ui/library/LibraryCardState.h"

LibraryCardState::LibraryCardState(LibraryCardContext context, QObject* parent)
    : QObject(parent), context_(std::move(context)) {}

void LibraryCardState::show(const std::optional<LibraryMediaEntry>& entry) {
  entry_ = entry;
  load();
  emit changed();
}

void LibraryCardState::update(const LibraryMediaEntry& entry) {
  entry_ = entry;
  emit changed();
}
