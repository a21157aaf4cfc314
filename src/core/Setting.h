#pragma once

#include "core/SettingsStore.h"
#include "core/StringEnum.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The forms the store keeps values in, each read and written through the
// store's own typed reader and writer.
namespace StoredForm {

template <typename Stored>
Stored read(const SettingsStore& store, const QString& key);
template <>
inline bool read<bool>(const SettingsStore& store, const QString& key) { return store.boolValue(key); }
template <>
inline long long read<long long>(const SettingsStore& store, const QString& key) { return store.integerValue(key); }
template <>
inline double read<double>(const SettingsStore& store, const QString& key) { return store.doubleValue(key); }
template <>
inline QString read<QString>(const SettingsStore& store, const QString& key) {
  return store.string(key).value_or(QString());
}
template <>
inline QByteArray read<QByteArray>(const SettingsStore& store, const QString& key) {
  return store.data(key).value_or(QByteArray());
}

inline void write(SettingsStore& store, const QString& key, bool value) { store.setBool(key, value); }
inline void write(SettingsStore& store, const QString& key, long long value) { store.setInteger(key, value); }
inline void write(SettingsStore& store, const QString& key, double value) { store.setDouble(key, value); }
inline void write(SettingsStore& store, const QString& key, const QString& value) { store.setString(key, value); }
inline void write(SettingsStore& store, const QString& key, const QByteArray& value) { store.setData(key, value); }

}  // namespace StoredForm

// One stored setting, declared once: the key it is stored under, its value
// while nothing usable is stored, and the rule loading applies to what is
// stored. Writing goes through the same rule, so that what is written loads
// back as the same value: a value the rule refuses is not written, one it
// normalises is written normalised.
//
// `Stored` is the form the store keeps (bool, long long, double, QString or
// QByteArray). `rule` takes a stored form to the value, or refuses it;
// `form` gives a value's stored form.
template <typename T, typename Stored = T>
struct Setting {
  using Rule = std::optional<T> (*)(const Stored&);
  using Form = Stored (*)(const T&);

  const char* name;
  T fallback;
  Rule rule = [](const Stored& stored) -> std::optional<T> { return T(stored); };
  Form form = [](const T& value) { return Stored(value); };

  QString key() const { return QString::fromLatin1(name); }

  // What is stored, as loading takes it: none when the key is absent or the
  // rule refuses its value.
  std::optional<T> load(const SettingsStore& store) const {
    if (!store.contains(key())) return std::nullopt;
    return rule(StoredForm::read<Stored>(store, key()));
  }
  T loadOrFallback(const SettingsStore& store) const { return load(store).value_or(fallback); }

  // The value as it would load back once written; none when refused.
  std::optional<T> accepted(const T& value) const { return rule(form(value)); }

  // Writes the value as it would load back; writes nothing and gives none
  // when the rule refuses it.
  std::optional<T> save(SettingsStore& store, const T& value) const {
    const auto taken = accepted(value);
    if (taken) StoredForm::write(store, key(), form(*taken));
    return taken;
  }
};

// A string enumeration kept as its raw value: text that is none of the raw
// values is refused.
template <typename E>
Setting<E, QString> enumerationSetting(const char* name, E fallback) {
  return {name, fallback, fromRawValue<E>, [](const E& value) { return rawValue(value); }};
}
