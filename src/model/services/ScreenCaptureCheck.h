#pragma once

class ScreenCaptureService;

// Captures one 16 x 16 picture of the first display, without the pointer,
// and throws it away: true when that worked. Blocks; call it off the main
// thread.
bool canCaptureTestImage(ScreenCaptureService& capture);
