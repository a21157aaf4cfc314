#pragma once

#include <QString>
#include <QStringList>

// Recordings made at test time by flite and the ffmpeg tool, not by the code
// under test. The container follows the extension: .mp4 gets a small picture
// track beside the AAC sound, .m4a AAC sound alone, .wav 16 kHz mono PCM.
// Each returns an empty text on success, else what went wrong.
namespace SpokenRecordings {

// Plain English sentences, spoken by flite's "rms" voice (the one pocketsphinx
// hears best) one after another.
const QStringList& sentences();

// `sentenceCount` of the sentences (all of them for -1), said `repeats` times
// over, on a low pink-noise floor with a second of it before and after.
QString makeSpoken(const QString& path, int sentenceCount = -1, int repeats = 1);
// Digital silence.
QString makeSilent(const QString& path, double seconds);
// A low noise floor without a word in it.
QString makeNoise(const QString& path, double seconds);
// A picture and no sound.
QString makePictureOnly(const QString& path, double seconds);

// The duration ffprobe reads from the container; NaN when it cannot.
double probedDuration(const QString& path);

}  // namespace SpokenRecordings
