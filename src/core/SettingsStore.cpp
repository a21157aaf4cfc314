/*
 * Wraps one QSettings INI file behind a mutex: every setter funnels its value as text into write,
 * which syncs at once, and the typed readers fetch that text through string() and convert it with
 * numberFromText. useFile replaces the underlying QSettings, so later calls go to the new file.
 * shared() builds its store on first use at the default path.
 */
#include "core/SettingsStore.h"

#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Reads stored text as a number: numeric text converts, the Bool texts give
// 1 and 0, everything else gives none.
std::optional<double> numberFromText(const QString& raw) {
  const QString text = raw.trimmed();
  if (text.compare(u"true", Qt::CaseInsensitive) == 0 || text.compare(u"yes", Qt::CaseInsensitive) == 0) return 1.0;
  if (text.compare(u"false", Qt::CaseInsensitive) == 0 || text.compare(u"no", Qt::CaseInsensitive) == 0) return 0.0;
  bool ok = false;
  const double value = text.toDouble(&ok);
  // Non-finite results are refused, so the readers fall back to false or 0 instead of taking them.
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

SettingsStore& SettingsStore::shared() {
  // A function-local static is initialised once, and thread-safely, on the first call.
  static SettingsStore store(defaultFilePath());
  return store;
}

QString SettingsStore::defaultFilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/brivora/settings.ini"_s;
}

SettingsStore::SettingsStore(const QString& filePath) { useFile(filePath); }

SettingsStore::~SettingsStore() = default;

QString SettingsStore::filePath() const {
  std::lock_guard lock(mutex_);
  return settings_->fileName();
}

void SettingsStore::useFile(const QString& filePath) {
  std::lock_guard lock(mutex_);
  settings_ = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
}

bool SettingsStore::contains(const QString& key) const {
  std::lock_guard lock(mutex_);
  return settings_->contains(key);
}

std::optional<QString> SettingsStore::string(const QString& key) const {
  std::lock_guard lock(mutex_);
  if (!settings_->contains(key)) return std::nullopt;
  return settings_->value(key).toString();
}

bool SettingsStore::boolValue(const QString& key) const {
  // An absent key, unparsable text and 0 all read false; "2" or "0.5" read true.
  const auto text = string(key);
  if (!text) return false;
  const auto number = numberFromText(*text);
  return number && *number != 0.0;
}

long long SettingsStore::integerValue(const QString& key) const {
  const auto text = string(key);
  if (!text) return 0;
  const auto number = numberFromText(*text);
  // Magnitudes at or above 9.2e18 would overflow long long on conversion, so they read 0; the rest
  // truncate toward zero, e.g. "-3.9" gives -3.
  if (!number || std::fabs(*number) >= 9.2e18) return 0;
  return static_cast<long long>(std::trunc(*number));
}

double SettingsStore::doubleValue(const QString& key) const {
  const auto text = string(key);
  if (!text) return 0.0;
  return numberFromText(*text).value_or(0.0);
}

std::optional<QByteArray> SettingsStore::data(const QString& key) const {
  const auto text = string(key);
  if (!text) return std::nullopt;
  // The text is re-encoded as UTF-8, mirroring setData, which stores bytes decoded as UTF-8.
  return text->toUtf8();
}

void SettingsStore::setBool(const QString& key, bool value) { write(key, value ? u"true"_s : u"false"_s); }

void SettingsStore::setInteger(const QString& key, long long value) { write(key, QString::number(value)); }

void SettingsStore::setDouble(const QString& key, double value) {
  // Shortest round-trip digits, so the written text reads back as the same double.
  write(key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void SettingsStore::setString(const QString& key, const QString& value) { write(key, value); }

void SettingsStore::setData(const QString& key, const QByteArray& value) { write(key, QString::fromUtf8(value)); }

void SettingsStore::remove(const QString& key) {
  std::lock_guard lock(mutex_);
  settings_->remove(key);
  settings_->sync();
}

void SettingsStore::write(const QString& key, const QString& text) {
  std::lock_guard lock(mutex_);
  settings_->setValue(key, text);
  // Written through at once: an emergency exit must not lose a setting.
  settings_->sync();
}
