#pragma once

#include <QObject>

// The model's one rule for a published value: every write stores the value
// and notifies, also when it equals the old one.
template <typename Owner, typename T>
void publish(Owner* owner, T& field, const T& value, void (Owner::*changed)()) {
  field = value;
  emit(owner->*changed)();
}
