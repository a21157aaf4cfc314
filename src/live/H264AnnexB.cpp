#include "live/H264AnnexB.h"

#include <cstdint>

namespace {

enum NalType : uint8_t { sequenceParameterSet = 7, pictureParameterSet = 8, accessUnitDelimiter = 9 };

// The position just after the next 00 00 01 at or after `from`; -1 when none.
qsizetype afterStartCode(QByteArrayView bytes, qsizetype from) {
  for (qsizetype i = from; i + 2 < bytes.size(); ++i) {
    if (static_cast<uint8_t>(bytes[i + 2]) > 1) {
      i += 2;  // no start code can end before i + 3
    } else if (bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 1) {
      return i + 3;
    }
  }
  return -1;
}

void appendLengthPrefixed(QByteArray& out, QByteArrayView nal) {
  const auto length = static_cast<uint32_t>(nal.size());
  const char prefix[4] = {static_cast<char>(length >> 24), static_cast<char>(length >> 16),
                          static_cast<char>(length >> 8), static_cast<char>(length)};
  out.append(prefix, 4);
  out.append(nal);
}

}  // namespace

namespace H264AnnexB {

AvcAccessUnit toAvcc(QByteArrayView annexB) {
  AvcAccessUnit unit;
  qsizetype start = afterStartCode(annexB, 0);
  while (start >= 0) {
    const qsizetype next = afterStartCode(annexB, start);
    qsizetype end = next < 0 ? annexB.size() : next - 3;
    // A four-byte start code, or trailing zero bytes, leave zeros behind.
    while (end > start && annexB[end - 1] == 0) --end;
    const QByteArrayView nal = annexB.sliced(start, end - start);
    if (!nal.isEmpty()) {
      switch (static_cast<uint8_t>(nal[0]) & 0x1f) {
        case sequenceParameterSet: unit.sps = nal.toByteArray(); break;
        case pictureParameterSet: unit.pps = nal.toByteArray(); break;
        case accessUnitDelimiter: break;
        default: appendLengthPrefixed(unit.lengthPrefixed, nal);
      }
    }
    start = next;
  }
  return unit;
}

}  // namespace H264AnnexB
