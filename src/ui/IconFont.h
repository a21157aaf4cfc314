#pragma once

#include <QString>

// The Material Icons font that draws every symbol of the views, from the
// Debian package fonts-material-design-icons-iconfont.
namespace IconFont {

inline constexpr auto filePath = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

// Adds the font to the application once; the family to draw with, or empty
// when the font file is missing (the icons then show nothing).
QString family();

}  // namespace IconFont
