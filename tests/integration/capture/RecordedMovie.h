#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <limits>
#include <ostream>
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

  // Empty when the file cannot be read. With a `pictureSize` the pictures
  // are scaled to it, so that minutes of them fit in memory.
  static RecordedMovie read(const QString& path, QSize pictureSize = {});

  // The time of the first sample at or after `from` seconds louder than
  // `threshold`; negative when none is.
  double firstSoundAbove(float threshold, double from = std::numeric_limits<double>::lowest()) const;
};

// Average of the red, green and blue of every pixel in the rectangle.
double meanBrightness(const QImage& image, const QRect& rect);
// Mean absolute difference per channel between two pictures of one size.
double meanDifference(const QImage& a, const QImage& b);
// The pixels whose channels all lie within `tolerance` of the colour.
int countNear(const QImage& image, QRgb colour, int tolerance);

// A stretch where a recording of a moving picture stops: no picture came for
// longer than allowed, or the pictures stood still that long.
struct PictureHalt {
  double from = 0;  // seconds
  double to = 0;
  bool noPicture = false;  // else the picture stood still
};
std::ostream& operator<<(std::ostream& out, const PictureHalt& halt);
// The halts longer than `longest` seconds; pictures that differ by no more
// than `stillDifference` (meanDifference) stand still. After a picture that
// `stillOnPurpose` picks the screen may rest: no new picture is due then.
std::vector<PictureHalt> haltsOfMovingPicture(const std::vector<RecordedMovie::Picture>& pictures, double longest,
                                              double stillDifference,
                                              const std::function<bool(const QImage&)>& stillOnPurpose = {});
