#pragma once

#include "platform/camera/Camera.h"

#include <memory>

// The camera the program uses: the machine's V4L2 cameras, or the test
// pattern camera when the environment variable BRIVORA_TEST_CAMERA is "1"
// (for tests and for machines without a camera).
std::unique_ptr<Camera> makeSystemCamera();
