#pragma once

#include <QImage>
#include <QString>

#include <vector>

// A recording decoded in full with FFmpeg: every picture and the first audio
// channel, both on the file's own timeline (the times its packets carry, edit
// lists applied), so that a picture and a sound can be set side by side.
struct RecordedMovie {
  struct Picture {
    double time = 0;  // seconds
    QImage image;     // RGB32
  };
  std::vector<Picture> pictures;
  std::vector<float> sound;
  double soundStart = 0;  // the time of sound[0]
  int soundRate = 0;

  // Empty when the file cannot be read.
  static RecordedMovie read(const QString& path);

  // The time of the first sample louder than `threshold`; negative when none is.
  double firstSoundAbove(float threshold) const;
};

// Average of the red, green and blue of every pixel in the rectangle.
double meanBrightness(const QImage& image, const QRect& rect);
// Mean absolute difference per channel between two pictures of one size.
double meanDifference(const QImage& a, const QImage& b);
// The pixels whose channels all lie within `tolerance` of the colour.
int countNear(const QImage& image, QRgb colour, int tolerance);
