#pragma once

// Live settings values exactly as the program stores them, kept as files so
// that a change to how they are read or written cannot change them unseen.
#include <QByteArray>
#include <QFile>
#include <QString>

// The defaults, as a first launch stores them.
inline constexpr auto liveConfigDefaults = "live-config-defaults.json";
// Every field changed from its default, both destinations in use; the keys
// blank, as they are stored now that the keyring holds them.
inline constexpr auto liveConfigEveryField = "live-config-every-field.json";
// The same with both keys inside, as older versions stored them.
inline constexpr auto liveConfigKeysInside = "live-config-keys-inside.json";

inline QByteArray liveConfigFixture(const char* name) {
  QFile file(QStringLiteral(BRIVORA_LIVE_FIXTURES "/") + QString::fromUtf8(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
