#pragma once

#include <QByteArray>

#include <optional>

// The bodies of the FLV audio and video tags a publisher sends: H.264 in AVC
// form and AAC-LC.
namespace FlvPayloads {

// 17 00 00 00 00 and the AVC decoder configuration record with one SPS and
// one PPS, NAL lengths of 4 bytes. None when the SPS is shorter than its 4
// bytes of profile and level, the PPS is empty, or either exceeds 65535 bytes.
std::optional<QByteArray> avcSequenceHeader(const QByteArray& sps, const QByteArray& pps);
// 17 (key frame) or 27, 01, composition time 0, then the length-prefixed NAL
// units: no B-frames, so a picture is shown when it is decoded.
QByteArray avcFrame(const QByteArray& lengthPrefixedNalUnits, bool isKeyFrame);

// AF 00 and the AudioSpecificConfig of AAC-LC at that rate and channel count.
// None for a rate AAC has no index for or a channel count outside 1 to 7.
std::optional<QByteArray> aacSequenceHeader(int sampleRate, int channels);
// AF 01 and one raw AAC frame.
QByteArray aacFrame(const QByteArray& rawFrame);

}  // namespace FlvPayloads
