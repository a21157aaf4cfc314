/*
 * Builds the reasons media code reports when a file cannot be made, written or read. Each reason
 * is a clause picked by tr from a Korean and an English text, with paths and causes filled in by
 * arg. ffmpegReason is the shared step that turns an FFmpeg code into words, and cannotWrite and
 * the two encoding failures pass their codes through it. The remaining functions take no code, or
 * only a folder, path or format name.
 */
#include "platform/media/ffmpeg/MediaTexts.h"

#include "core/Localization.h"
#include "core/SystemErrorText.h"
#include "platform/media/ffmpeg/FfmpegSupport.h"

using namespace Qt::StringLiterals;

namespace MediaTexts {
namespace {

// FFmpeg passes the system's errors on as AVERROR(errno), its own as tags
// far below these.
constexpr int largestErrorNumber = 4095;

}  // namespace

QString ffmpegReason(int code) {
  // Codes from -1 to -4095 are negated errno values, so -28 becomes systemErrorText(28). Zero and
  // positive codes are not negative, so they fall through to the switch and its default.
  if (code < 0 && -code <= largestErrorNumber) return systemErrorText(-code);
  switch (code) {
    case AVERROR_INVALIDDATA:
      return tr(u"손상되었거나 읽을 수 없는 형식의 파일"_s, u"the file is damaged or in a format that cannot be read"_s);
    // Both lookup failures mean the same thing to a user, so they share one text.
    case AVERROR_DEMUXER_NOT_FOUND:
    case AVERROR_DECODER_NOT_FOUND:
      return tr(u"지원하지 않는 형식의 파일"_s, u"the file is in a format this program cannot read"_s);
    case AVERROR_EOF:
      return tr(u"파일이 중간에 끝남"_s, u"the file ends too early"_s);
    default:
      return ffmpegErrorText(code);
  }
}

QString folderMissing(const QString& folder) {
  return tr(u"폴더가 없습니다 (%1)"_s, u"the folder %1 does not exist"_s).arg(folder);
}

QString fileExists(const QString& path) {
  return tr(u"같은 이름의 파일이 이미 있습니다 (%1)"_s, u"a file named %1 already exists"_s).arg(path);
}

QString cannotCreate(const QString& path, int errorNumber) {
  // The two-argument arg fills %1 and %2 in one pass, so a path that itself contains "%2" is not
  // filled again with the error text.
  return tr(u"파일을 만들 수 없습니다 (%1: %2)"_s, u"the file %1 cannot be created (%2)"_s)
      .arg(path, systemErrorText(errorNumber));
}

QString unknownExtension(const QString& path) {
  // The listed extensions are the ones MovieContainer::forPath accepts.
  return tr(u"파일 이름은 .mp4, .mov, .m4v, .m4a 중 하나로 끝나야 합니다 (%1)"_s,
            u"the file name must end in .mp4, .mov, .m4v or .m4a (%1)"_s)
      .arg(path);
}

QString noTrack() { return tr(u"기록할 트랙이 없습니다"_s, u"there is no track to record"_s); }

QString noTrackToCopy() {
  return tr(u"복사할 소리나 영상 트랙이 없습니다"_s, u"there is no sound or picture track to copy"_s);
}

QString containerRefusedVideo() {
  return tr(u"파일 형식이 비디오 트랙을 받지 않습니다"_s, u"the file format refused the video track"_s);
}

QString containerRefusedAudio() {
  return tr(u"파일 형식이 오디오 트랙을 받지 않습니다"_s, u"the file format refused the audio track"_s);
}

QString containerUnavailable(const QString& formatName) {
  return tr(u"FFmpeg이 %1 형식의 파일을 쓸 수 없습니다"_s, u"FFmpeg cannot write %1 files"_s).arg(formatName);
}

QString cannotWrite(const QString& path, int code) {
  return tr(u"파일에 쓸 수 없습니다 (%1: %2)"_s, u"cannot write to %1 (%2)"_s).arg(path, ffmpegReason(code));
}

QString videoPacketRefused() {
  return tr(u"비디오 인코더가 낸 데이터를 파일 형식이 받지 않았습니다"_s,
            u"the file format refused what the video encoder gave"_s);
}

QString audioPacketRefused() {
  return tr(u"오디오 인코더가 낸 데이터를 파일 형식이 받지 않았습니다"_s,
            u"the file format refused what the audio encoder gave"_s);
}

QString videoEncoderUnavailable(const QString& reason) {
  return tr(u"비디오 인코더를 열 수 없었습니다 (%1)"_s, u"the video encoder could not be opened (%1)"_s).arg(reason);
}

QString videoEncodingFailed(int code) {
  return tr(u"비디오 인코딩에 실패했습니다 (%1)"_s, u"encoding the video failed (%1)"_s).arg(ffmpegReason(code));
}

QString audioEncodingFailed(int code) {
  return tr(u"오디오 인코딩에 실패했습니다 (%1)"_s, u"encoding the audio failed (%1)"_s).arg(ffmpegReason(code));
}

}  // namespace MediaTexts
