/*
 * Reads the acceptance flag and date once at construction. On acceptance, both are written to the
 * settings before the members are updated and notified.
 */
#include "model/services/LegalConsentStore.h"

#include "core/SettingsStore.h"

#include <QLocale>

using namespace Qt::StringLiterals;

LegalConsentStore::LegalConsentStore(SettingsStore& settings, QObject* parent)
    : QObject(parent),
      settings_(settings),
      hasAcceptedLegalTerms_(settings.boolValue(QString::fromUtf16(acceptedKey))),
      acceptedTermsDateText_(settings.string(QString::fromUtf16(acceptedDateKey)).value_or(QString())) {}

QString LegalConsentStore::dateText(const QDateTime& moment) {
  // The C locale, so the stored text never depends on the user's locale.
  return QLocale::c().toString(moment, u"yyyy-MM-dd HH:mm:ss"_s);
}

void LegalConsentStore::acceptLegalTermsNow() {
  // One timestamp feeds both the stored text and the member, so the two cannot differ.
  const QString now = dateText(QDateTime::currentDateTime());
  settings_.setBool(QString::fromUtf16(acceptedKey), true);
  settings_.setString(QString::fromUtf16(acceptedDateKey), now);
  // The settings are written first, so handlers of either change signal already find the
  // acceptance stored.
  hasAcceptedLegalTerms_ = true;
  emit hasAcceptedLegalTermsChanged();
  acceptedTermsDateText_ = now;
  emit acceptedTermsDateTextChanged();
}
