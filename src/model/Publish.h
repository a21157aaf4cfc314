#pragma once

#include "core/Setting.h"

#include <QObject>

// The model's one rule for a published value: every write stores the value
// and notifies, also when it equals the old one.
template <typename Owner, typename T>
void publish(Owner* owner, T& field, const T& value, void (Owner::*changed)()) {
  field = value;
  emit(owner->*changed)();
}

// A published value that is also a stored setting: the setting's rule
// decides what is taken, as loading would. A refused value leaves the old
// one, which is notified again for a view that showed the refused one, and
// writes nothing. Answers whether the value was taken.
template <typename Owner, typename T, typename Stored>
bool publishStored(Owner* owner, T& field, const T& value, void (Owner::*changed)(), const Setting<T, Stored>& setting,
                   SettingsStore& store) {
  const auto taken = setting.accepted(value);
  publish(owner, field, taken.value_or(field), changed);
  if (taken) setting.save(store, *taken);
  return taken.has_value();
}
