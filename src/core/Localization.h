#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <mutex>
#include <optional>

class SettingsStore;

enum class AppLanguage { ko, en };
constexpr std::array<AppLanguage, 2> allCases(AppLanguage) { return {AppLanguage::ko, AppLanguage::en}; }
QString rawValue(AppLanguage language);

// Holds the interface language: read once from the settings on first use,
// else decided by the first preferred system language; written back on every
// assignment. Safe from any thread; the lock guards only the one value.
class LanguageStore {
 public:
  using PreferredLanguages = std::function<QStringList()>;

  static constexpr auto settingsKey = u"Brivora.appLanguage.v1";

  LanguageStore(SettingsStore& settings, PreferredLanguages preferredLanguages);

  AppLanguage current();
  void setCurrent(AppLanguage language);
  bool isKorean();

 private:
  void initialiseLocked();

  SettingsStore& settings_;
  PreferredLanguages preferredLanguages_;
  std::mutex lock_;
  std::optional<AppLanguage> current_;
};

// The process-wide interface language.
namespace L10n {
LanguageStore& store();
AppLanguage current();
void setCurrent(AppLanguage language);
bool isKorean();
}  // namespace L10n

// Picks the Korean or the English text of a pair by the current interface
// language. Inside QObject classes call it as ::tr, since QObject::tr hides it.
QString tr(const QString& ko, const QString& en);

namespace AppBrand {
// The name carries no platform.
inline const QString fullName = QStringLiteral("Solvane");
inline const QString shortName = QStringLiteral("Solvane");
}  // namespace AppBrand
