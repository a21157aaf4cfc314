#include "FfmpegEncoderArguments.h"

#include "platform/media/ffmpeg/VideoEncoderChoice.h"
#include "platform/media/ffmpeg/X264Threads.h"

std::vector<std::string> ffmpegEncoderArguments(const VideoTrackSettings& settings) {
  const VideoEncoderChoice choice = videoEncoderChoice(settings, usableCores());
  std::vector<std::string> arguments{"-c:v", choice.encoder};
  // FFmpeg takes an encoder's own options by their names.
  for (const auto& [name, value] : choice.options) arguments.insert(arguments.end(), {"-" + name, value});
  arguments.insert(arguments.end(), {"-g", std::to_string(choice.keyFrameInterval), "-b:v",
                                     std::to_string(choice.bitRate), "-maxrate", std::to_string(choice.maxRate),
                                     "-bufsize", std::to_string(choice.bufferSize)});
  return arguments;
}

std::string joined(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) text += (text.empty() ? "" : " ") + argument;
  return text;
}
