/*
 * Turns FFmpeg error codes into text for messages.
 */
#include "platform/media/FfmpegSupport.h"

QString ffmpegErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return QString::fromUtf8(text);
}
