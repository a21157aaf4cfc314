/*
 * Splits an FLV file into its tags by walking its byte layout: the file header, then for each tag
 * an 11-byte header, its payload and a 4-byte previous-tag size. Multi-byte fields are read
 * big-endian, one byte at a time.
 */
#include "FlvTags.h"

#include <QFile>

std::vector<FlvTag> readFlvTags(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  if (bytes.size() < 13 || !bytes.startsWith("FLV")) return {};
  const auto at = [&bytes](qsizetype i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])); };
  std::vector<FlvTag> tags;
  // Bytes 5 to 8 give the header length; a 9-byte header puts the first tag at offset 13.
  qsizetype offset = (at(5) << 24 | at(6) << 16 | at(7) << 8 | at(8)) + 4;  // header, then PreviousTagSize0
  while (offset + 11 <= bytes.size()) {
    FlvTag tag;
    tag.type = static_cast<int>(at(offset) & 0x1F);
    const qsizetype size = at(offset + 1) << 16 | at(offset + 2) << 8 | at(offset + 3);
    // Bytes 4 to 6 hold the low 24 bits of the time and byte 7 holds the top 8.
    tag.timestampMs = at(offset + 7) << 24 | at(offset + 4) << 16 | at(offset + 5) << 8 | at(offset + 6);
    // A tag whose payload or trailing size runs past the end stops the walk, so a file cut short
    // keeps only its whole tags.
    if (offset + 11 + size + 4 > bytes.size()) break;
    tag.payload = bytes.sliced(offset + 11, size);
    tags.push_back(std::move(tag));
    offset += 11 + size + 4;
  }
  return tags;
}
