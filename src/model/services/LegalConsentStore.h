#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class SettingsStore;

// Whether the user accepted the terms of use, and when: read from the
// settings once when made, written when the user accepts. The flag only ever
// goes from false to true. Main thread only; every write of a property
// notifies, also of an equal value.
class LegalConsentStore : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool hasAcceptedLegalTerms READ hasAcceptedLegalTerms NOTIFY hasAcceptedLegalTermsChanged)
  Q_PROPERTY(QString acceptedTermsDateText READ acceptedTermsDateText NOTIFY acceptedTermsDateTextChanged)
 public:
  static constexpr auto acceptedKey = u"Brivora.eulaAccepted.v2";
  static constexpr auto acceptedDateKey = u"Brivora.eulaAcceptedDate.v2";

  explicit LegalConsentStore(SettingsStore& settings, QObject* parent = nullptr);

  bool hasAcceptedLegalTerms() const { return hasAcceptedLegalTerms_; }
  // Local time of the acceptance, "yyyy-MM-dd HH:mm:ss"; null when none is
  // stored.
  QString acceptedTermsDateText() const { return acceptedTermsDateText_; }

  // Records an acceptance now; a later one replaces the date.
  Q_INVOKABLE void acceptLegalTermsNow();

  // How an acceptance time is stored: 24-hour clock, Western digits.
  static QString dateText(const QDateTime& moment);

 signals:
  void hasAcceptedLegalTermsChanged();
  void acceptedTermsDateTextChanged();

 private:
  SettingsStore& settings_;
  bool hasAcceptedLegalTerms_ = false;
  QString acceptedTermsDateText_;
};
