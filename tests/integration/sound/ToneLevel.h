#pragma once

#include <span>

// Amplitude of one frequency in a stretch of samples: a single-bin Fourier
// transform, exact for tones that fill the stretch with whole periods, so
// that two tones played together are told apart.
double amplitudeAt(std::span<const float> samples, double frequency, double sampleRate);
// The typical amplitude of one frequency from `fromSeconds` to `toSeconds` of
// a run of samples that starts at 0 s: the median over its tenths of a
// second (whole periods of any multiple of 10 Hz), so that one short glitch
// of the capture, which shifts the phase, does not pass for a lower level.
// 0 when no whole tenth lies there.
double typicalAmplitude(std::span<const float> samples, double frequency, double sampleRate, double fromSeconds,
                        double toSeconds);
