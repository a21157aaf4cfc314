#pragma once

#include "platform/display/ScreenContent.h"

#include <optional>
#include <vector>

class XcbConnection;

// The displays as RandR sees them: one for each connected output that drives
// a CRTC, its frame being the CRTC's rectangle on the root. When RandR is
// missing or lists no active output (some virtual servers), the whole root is
// one display whose id is the root window's id: stable while the server runs
// and never the id of an output.
std::vector<DisplayInfo> listDisplays(XcbConnection& connection);

std::optional<DisplayInfo> findDisplay(XcbConnection& connection, uint32_t displayID);
