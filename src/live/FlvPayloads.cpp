#include "live/FlvPayloads.h"

#include <array>
#include <cstdint>

namespace {

// AF: AAC, the 44 kHz rate code that FLV asks for with AAC whatever the real
// rate, 16-bit, stereo; the real format is in the AudioSpecificConfig.
constexpr char aacTagHeader = '\xaf';
constexpr int aacLowComplexity = 2;
constexpr std::array<int, 13> aacSampleRates{96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                             22050, 16000, 12000, 11025, 8000,  7350};

void appendUint16(QByteArray& out, qsizetype value) {
  out.append(static_cast<char>(value >> 8));
  out.append(static_cast<char>(value));
}

}  // namespace

namespace FlvPayloads {

std::optional<QByteArray> avcSequenceHeader(const QByteArray& sps, const QByteArray& pps) {
  if (sps.size() < 4 || pps.isEmpty() || sps.size() > 0xffff || pps.size() > 0xffff) return std::nullopt;
  QByteArray out("\x17\x00\x00\x00\x00\x01", 6);
  out.append(sps.mid(1, 3));  // profile, compatibility, level
  out.append('\xff');         // 4-byte NAL lengths
  out.append('\xe1');         // one SPS
  appendUint16(out, sps.size());
  out.append(sps);
  out.append('\x01');  // one PPS
  appendUint16(out, pps.size());
  out.append(pps);
  return out;
}

QByteArray avcFrame(const QByteArray& lengthPrefixedNalUnits, bool isKeyFrame) {
  QByteArray out(isKeyFrame ? "\x17\x01\x00\x00\x00" : "\x27\x01\x00\x00\x00", 5);
  out.append(lengthPrefixedNalUnits);
  return out;
}

std::optional<QByteArray> aacSequenceHeader(int sampleRate, int channels) {
  int rateIndex = 0;
  while (rateIndex < static_cast<int>(aacSampleRates.size()) && aacSampleRates[rateIndex] != sampleRate) ++rateIndex;
  if (rateIndex == static_cast<int>(aacSampleRates.size()) || channels < 1 || channels > 7) return std::nullopt;
  // 5 bits object type, 4 bits rate index, 4 bits channels, 3 bits zero.
  const int config = (aacLowComplexity << 11) | (rateIndex << 7) | (channels << 3);
  QByteArray out;
  out.append(aacTagHeader);
  out.append('\x00');
  appendUint16(out, config);
  return out;
}

QByteArray aacFrame(const QByteArray& rawFrame) {
  QByteArray out;
  out.reserve(rawFrame.size() + 2);
  out.append(aacTagHeader);
  out.append('\x01');
  out.append(rawFrame);
  return out;
}

}  // namespace FlvPayloads
