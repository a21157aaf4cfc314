/*
 * Turns the engine's encoder choice for a video track into FFmpeg command-line arguments, states
 * how each side spreads its work over threads, and joins arguments into one line for display.
 * ffmpegEncoderArguments and threadsOfEach each ask videoEncoderChoice afresh with the same
 * settings and usableCores().
 */
#include "FfmpegEncoderArguments.h"

#include "platform/media/ffmpeg/VideoEncoderChoice.h"
#include "platform/media/ffmpeg/X264Threads.h"

std::vector<std::string> ffmpegEncoderArguments(const VideoTrackSettings& settings) {
  const VideoEncoderChoice choice = videoEncoderChoice(settings, usableCores());
  // The encoder comes first; its own options, the HEVC pool setting and the rate control follow in
  // that order.
  std::vector<std::string> arguments{"-c:v", choice.encoder};
  // FFmpeg takes an encoder's own options by their names.
  for (const auto& [name, value] : choice.options) arguments.insert(arguments.end(), {"-" + name, value});
  // x265 would size its pool from every core of the machine, whatever the
  // process may use.
  if (settings.codec == VideoTrackSettings::Codec::hevc) {
    arguments.insert(arguments.end(), {"-x265-params", "pools=" + std::to_string(usableCores()) + ":log-level=error"});
  }
  // Key frame interval, target bit rate, peak rate and rate-control buffer size, each written as
  // decimal text taken from the choice.
  arguments.insert(arguments.end(), {"-g", std::to_string(choice.keyFrameInterval), "-b:v",
                                     std::to_string(choice.bitRate), "-maxrate", std::to_string(choice.maxRate),
                                     "-bufsize", std::to_string(choice.bufferSize)});
  return arguments;
}

std::string threadsOfEach(const VideoTrackSettings& settings) {
  std::string engine;
  for (const auto& [name, value] : videoEncoderChoice(settings, usableCores()).threading) {
    // A space goes between pairs but not before the first, so pairs a=1 and b=2 give "a=1 b=2";
    // with no threading entries the engine's part is empty.
    engine += (engine.empty() ? "" : " ") + name + "=" + value;
  }
  return "the engine's " + engine + ", FFmpeg's own " +
         (settings.codec == VideoTrackSettings::Codec::hevc ? "frame threads" : "threads and lookahead threads");
}

std::string joined(const std::vector<std::string>& arguments) {
  std::string text;
  // Arguments are separated by one space with none at the front, so {"-c:v", "libx264"} gives
  // "-c:v libx264".
  for (const std::string& argument : arguments) text += (text.empty() ? "" : " ") + argument;
  return text;
}
