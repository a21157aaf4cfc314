#pragma once

#include <QString>

#include <ostream>

// Readable texts in test failure messages (lists of them follow).
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
