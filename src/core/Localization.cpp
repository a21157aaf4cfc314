/*
 * Keeps the interface language in one LanguageStore per process, settled lazily on the first read
 * and written to the settings on each assignment. tr asks the store on every call, so text follows
 * a language change at once.
 */
#include "core/Localization.h"

#include "core/SettingsStore.h"

#include <QLocale>

using namespace Qt::StringLiterals;

QString rawValue(AppLanguage language) { return language == AppLanguage::ko ? u"ko"_s : u"en"_s; }

LanguageStore::LanguageStore(SettingsStore& settings, PreferredLanguages preferredLanguages)
    : settings_(settings), preferredLanguages_(std::move(preferredLanguages)) {}

// The caller must hold lock_. A stored "ko" or "en" wins; anything else falls back to the system
// list, and an empty list means Korean. For example, a first preferred "ko-KR" lowercases to
// "ko-kr" and gives Korean, while "en-US" or "ja" gives English.
void LanguageStore::initialiseLocked() {
  if (current_) return;
  const auto stored = settings_.string(QString::fromUtf16(settingsKey));
  if (stored == u"ko"_s) {
    current_ = AppLanguage::ko;
    return;
  }
  if (stored == u"en"_s) {
    current_ = AppLanguage::en;
    return;
  }
  const QStringList preferred = preferredLanguages_ ? preferredLanguages_() : QStringList{};
  const QString first = preferred.isEmpty() ? u"ko"_s : preferred.first().toLower();
  current_ = first.startsWith(u"ko"_s) ? AppLanguage::ko : AppLanguage::en;
}

AppLanguage LanguageStore::current() {
  std::lock_guard lock(lock_);
  initialiseLocked();
  return *current_;
}

void LanguageStore::setCurrent(AppLanguage language) {
  {
    std::lock_guard lock(lock_);
    initialiseLocked();
    current_ = language;
  }
  // Written to the settings on every assignment, even when the language does not change.
  settings_.setString(QString::fromUtf16(settingsKey), rawValue(language));
}

bool LanguageStore::isKorean() { return current() == AppLanguage::ko; }

namespace L10n {

LanguageStore& store() {
  // A function-local static, built on first use. The system languages are read only when nothing
  // valid is stored.
  static LanguageStore instance(SettingsStore::shared(), [] { return QLocale::system().uiLanguages(); });
  return instance;
}

AppLanguage current() { return store().current(); }
void setCurrent(AppLanguage language) { store().setCurrent(language); }
bool isKorean() { return store().isKorean(); }

}  // namespace L10n

QString tr(const QString& ko, const QString& en) { return L10n::isKorean() ? ko : en; }
