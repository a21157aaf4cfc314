#pragma once

#include <QString>

#include <array>
#include <optional>

// String enumerations: each declares `allCases(E{})` (in display order) and
// `rawValue(E)`. Construction from text accepts exactly the raw values
// (case-sensitive, whole string).
template <typename E>
std::optional<E> fromRawValue(const QString& text) {
  for (E candidate : allCases(E{})) {
    if (rawValue(candidate) == text) return candidate;
  }
  return std::nullopt;
}
