#pragma once

#include "core/StringEnum.h"

#include <QString>

#include <array>

// Container of a recording; the raw value is also its file extension.
enum class VideoFileFormat { mp4, mov, m4v, m4a };
constexpr std::array<VideoFileFormat, 4> allCases(VideoFileFormat) {
  using enum VideoFileFormat;
  return {mp4, mov, m4v, m4a};
}
QString rawValue(VideoFileFormat format);
constexpr bool isAudioOnly(VideoFileFormat format) { return format == VideoFileFormat::m4a; }
QString shortBadge(VideoFileFormat format);
// The container muxer the file writer uses for this format.
QString avFileType(VideoFileFormat format);
QString displayTitle(VideoFileFormat format);

// Screenshot format; the raw value is also the file extension.
enum class ImageFileFormat { png, jpg };
constexpr std::array<ImageFileFormat, 2> allCases(ImageFileFormat) { return {ImageFileFormat::png, ImageFileFormat::jpg}; }
QString rawValue(ImageFileFormat format);
QString displayTitle(ImageFileFormat format);

// How recordings are named.
enum class FileNamingPattern { prefixDateTime, prefixDateSeq, dateSlotPrefix, prefixSeqOnly };
constexpr std::array<FileNamingPattern, 4> allCases(FileNamingPattern) {
  using enum FileNamingPattern;
  return {prefixDateTime, prefixDateSeq, dateSlotPrefix, prefixSeqOnly};
}
QString rawValue(FileNamingPattern pattern);
QString displayTitle(FileNamingPattern pattern);
