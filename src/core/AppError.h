#pragma once

#include <QString>

// A service failure: a string domain ("Brivora", "SolvaneTrim", ...), a small
// integer code and the message shown to the user, already localized.
struct AppError {
  QString domain;
  int code = 0;
  QString message;

  bool operator==(const AppError&) const = default;
};
