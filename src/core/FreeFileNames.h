#pragma once

#include <QString>

#include <optional>

// Free names for new files beside others: base.ext, else base_(2).ext,
// base_(3).ext, ... (or base 2.ext, base 3.ext, ...). An existing file is
// never replaced.
namespace FreeFileNames {

// How the names from the second on are told apart.
enum class Numbering {
  parenthesized,  // base_(2).ext
  spaced,         // base 2.ext
};

// The n-th name tried: base.ext for 1, numbered from 2 on.
QString copyPath(const QString& folder, const QString& base, const QString& extension, int copy,
                 Numbering numbering = Numbering::parenthesized);

// A broken symbolic link counts as taken: writing through it would create or
// replace its target.
bool isTaken(const QString& path);

// The first name of the series that is free now; nothing is reserved.
QString firstFreeCopy(const QString& folder, const QString& base, const QString& extension);

// Moves the finished `file` (in `folder`) to the first name of the series
// that is free at the moment of the move, never onto an existing file, even
// one that appears meanwhile. The path it got, or none when it could not be
// moved; it then stays where it was.
std::optional<QString> moveToFirstFreeCopy(const QString& file, const QString& folder, const QString& base,
                                           const QString& extension,
                                           Numbering numbering = Numbering::parenthesized);

}  // namespace FreeFileNames
