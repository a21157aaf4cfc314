#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

class QSettings;

// The user-defaults store: one INI file under the user's config folder with
// keys kept verbatim ("Brivora.fps"). Every value is stored as text; the
// typed readers convert the way the stored settings are read back:
// numbers and numeric text convert, anything else reads as false or 0.
// Safe to use from any thread.
class SettingsStore {
 public:
  // The process-wide store.
  static SettingsStore& shared();

  explicit SettingsStore(const QString& filePath);
  ~SettingsStore();

  QString filePath() const;
  // Switches to another file (tests point it at a temporary folder).
  void useFile(const QString& filePath);
  static QString defaultFilePath();

  bool contains(const QString& key) const;
  bool boolValue(const QString& key) const;
  long long integerValue(const QString& key) const;
  double doubleValue(const QString& key) const;
  std::optional<QString> string(const QString& key) const;
  // JSON values are stored as their UTF-8 text.
  std::optional<QByteArray> data(const QString& key) const;

  void setBool(const QString& key, bool value);
  void setInteger(const QString& key, long long value);
  void setDouble(const QString& key, double value);
  void setString(const QString& key, const QString& value);
  void setData(const QString& key, const QByteArray& value);
  void remove(const QString& key);

 private:
  void write(const QString& key, const QString& text);

  mutable std::mutex mutex_;
  std::unique_ptr<QSettings> settings_;
};
