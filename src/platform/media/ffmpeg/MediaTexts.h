#pragma once

#include <QString>

// Why a media file could not be made, written or read, as a short clause in
// the interface language: the reasons leave this layer for notices. FFmpeg's
// and the system's own words follow only where nothing else is known.
namespace MediaTexts {

// An FFmpeg error code: the system's errors and a damaged or unknown file
// in the interface language, any other in FFmpeg's words.
QString ffmpegReason(int code);

QString folderMissing(const QString& folder);
QString fileExists(const QString& path);
QString cannotCreate(const QString& path, int errorNumber);
QString unknownExtension(const QString& path);

QString noTrack();
QString noTrackToCopy();
QString containerRefusedVideo();
QString containerRefusedAudio();
QString containerUnavailable(const QString& formatName);
QString cannotWrite(const QString& path, int code);
QString videoPacketRefused();
QString audioPacketRefused();
QString videoEncoderUnavailable(const QString& reason);
QString videoEncodingFailed(int code);
QString audioEncodingFailed(int code);

}  // namespace MediaTexts
