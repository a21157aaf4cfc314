#pragma once

#include <QByteArray>
#include <QByteArrayView>

// An H.264 access unit as FLV carries it: the NAL units of its picture each
// behind a 4-byte big-endian length, and apart from them the parameter sets
// it came with, which travel in the AVC sequence header instead.
struct AvcAccessUnit {
  QByteArray lengthPrefixed;  // without parameter sets and delimiters
  QByteArray sps;             // the unit's last one; empty when it had none
  QByteArray pps;
};

namespace H264AnnexB {

// Splits an Annex B byte stream at its start codes (three or four bytes),
// dropping the zero bytes that may trail a NAL unit. Bytes before the first
// start code are no NAL unit and are left out.
AvcAccessUnit toAvcc(QByteArrayView annexB);

}  // namespace H264AnnexB
