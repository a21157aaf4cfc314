#pragma once

// Fills the X screen with a window of moving content until the process is
// killed: a band of scrolling checkerboard (textured motion) over bars of
// flat colour sliding at different speeds, repainted 120 times a second so
// that a 60 fps capture finds a new picture every time. Says "ready" on
// stdout once the window is up. False when no X display can be reached.
bool runMovingPattern();
