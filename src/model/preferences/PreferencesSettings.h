#pragma once

#include "core/FileFormats.h"
#include "core/Setting.h"
#include "core/WatermarkConfig.h"
#include "model/OutputFileNaming.h"

#include <algorithm>
#include <cstdint>

// The preferences' stored settings: each key, its value while nothing usable
// is stored, and what loading takes.
namespace PreferencesSettings {

// Read through ModelDefaults::saveFolder, which puts a folder in place of a
// relative or empty path.
inline const Setting<QString> saveDirectoryPath{"Brivora.saveDirPath.v1", QString()};

// Only the two rates the encoder is tuned for.
inline const Setting<int, long long> fps{"Brivora.fps", 30, [](const long long& stored) -> std::optional<int> {
                                           if (stored != 30 && stored != 60) return std::nullopt;
                                           return static_cast<int>(stored);
                                         }};

// H.264 unless the user chose otherwise: HEVC here is x265 in software,
// which does not keep up with 1080p in real time on a small machine.
inline const Setting<bool> useHEVC{"Brivora.useHEVC", false};

inline const Setting<bool> useDateSubfolder{"Brivora.useDateSubfolder", false};

// An empty stored prefix reads as the default, which names files the same.
inline const Setting<QString> fileNamePrefix{"Brivora.fileNamePrefix", OutputFileNaming::defaultPrefix,
                                             [](const QString& stored) -> std::optional<QString> {
                                               if (stored.isEmpty()) return std::nullopt;
                                               return stored;
                                             }};

inline const Setting<VideoFileFormat, QString> videoFileFormat =
    enumerationSetting("Brivora.videoFileFormat", VideoFileFormat::mp4);
inline const Setting<ImageFileFormat, QString> imageFileFormat =
    enumerationSetting("Brivora.imageFileFormat", ImageFileFormat::png);
inline const Setting<FileNamingPattern, QString> fileNamingPattern =
    enumerationSetting("Brivora.fileNamingPattern", FileNamingPattern::prefixDateTime);

// Numbering starts at 1 and stays a positive int.
inline const Setting<int, long long> nextSequenceNumber{
    "Brivora.nextSequenceNumber", OutputFileNaming::firstSequenceNumber,
    [](const long long& stored) -> std::optional<int> {
      return static_cast<int>(std::clamp<long long>(stored, 1, INT32_MAX));
    }};

inline const Setting<WatermarkConfig, QByteArray> watermarkConfig{
    "Brivora.watermarkConfig.v1", WatermarkConfig(), WatermarkConfig::decode,
    [](const WatermarkConfig& config) { return config.encoded(); }};

}  // namespace PreferencesSettings
