#pragma once

#include "overlay/presentation/DrawingPalettePainting.h"

// The drawing palette's icons from the views' icon table, drawn in the same
// icon font as every other view.
PaletteSymbolSource paletteSymbolsFromIconTable();
