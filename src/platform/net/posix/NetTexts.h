#pragma once

#include <QString>

// Why a connection failed, as the user reads it: in the interface language
// where we know the cause, in the system's words otherwise.
namespace NetTexts {

QString hostNotFound();
QString timedOut();
QString fromErrno(int error);
// The TLS library's own words for a handshake that failed for another reason
// than the certificate.
QString secureConnectionFailed(const QString& detail);

}  // namespace NetTexts
