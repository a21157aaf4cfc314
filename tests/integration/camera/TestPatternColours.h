#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

#include <gtest/gtest.h>

#include <chrono>

// The test camera's bars, left to right, as they come out of FFmpeg.
namespace TestPatternColours {
constexpr QRgb red = 0xffff0000;
constexpr QRgb green = 0xff00ff00;
constexpr QRgb magenta = 0xffff00ff;
constexpr QRgb cyan = 0xff00ffff;
}  // namespace TestPatternColours

// Whether most pixels of `area` lie near `colour`: the pattern's moving
// shapes cross the bars now and then, never most of an area.
::testing::AssertionResult mostlyNear(const QImage& image, const QRect& area, QRgb colour);

// How long a wait for the camera's pictures or a window may take: only a
// broken one needs longer.
inline constexpr std::chrono::seconds cameraLimit{10};
