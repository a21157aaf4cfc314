#pragma once

#include "library/LibraryMediaEntry.h"

#include <QString>

#include <functional>
#include <vector>

// Lists every media file below `folder`, in subfolders at any depth, newest
// first; files with equal dates stay in walk order. The walk visits each
// folder's items by name, so that order is the same on every scan. Hidden
// items and whatever lies inside hidden folders are left out, and symbolic
// links met on the way are not followed (a loop cannot trap the walk, and
// nothing outside the folder is listed); `folder` itself may be a link. A
// folder that cannot be read lists as empty. Blocks: run it off the main
// thread. Once `isCancelled` answers true the walk stops and gives nothing.
std::vector<LibraryMediaEntry> scanMediaLibrary(const QString& folder, const std::function<bool()>& isCancelled);
