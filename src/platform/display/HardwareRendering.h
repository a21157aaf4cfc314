#pragma once

// Whether this process can draw with a graphics device: a DRM render node or
// card it may open, or NVIDIA's own device. Without one, OpenGL is Mesa's
// rasterizer on the processor.
bool hasHardwareRendering();
