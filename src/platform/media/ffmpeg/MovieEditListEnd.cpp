/*
 * Cuts a finished MP4 / QuickTime movie's playing length by editing numbers inside its moov box.
 * The top-level boxes are scanned in the file by their headers to find moov, which is then read
 * whole into memory. boxesIn and child walk moov to mvhd and to each trak's tkhd and edts/elst.
 * VersionedField reads and writes the fields whose width follows the box version, endTrack
 * shortens one track, and moov is written back at the same offset. No size changes, so the rest of
 * the file stays where its offsets say.
 */
#include "platform/media/ffmpeg/MovieEditListEnd.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

extern "C" {
#include <libavutil/error.h>
}

namespace {

// A box of the file: where its content starts and ends.
struct Box {
  QByteArray type;
  qsizetype begin = 0;
  qsizetype end = 0;
};

// The boxes lying one after the other in data[begin, end); none when a size
// does not fit.
std::optional<std::vector<Box>> boxesIn(const QByteArray& data, qsizetype begin, qsizetype end) {
  std::vector<Box> boxes;
  while (begin + 8 <= end) {
    const auto* at = reinterpret_cast<const uchar*>(data.constData() + begin);
    uint64_t size = qFromBigEndian<quint32>(at);
    qsizetype header = 8;
    if (size == 1) {
      if (begin + 16 > end) return std::nullopt;
      size = qFromBigEndian<quint64>(at + 8);
      header = 16;
    } else if (size == 0) {
      size = static_cast<uint64_t>(end - begin);
    }
    // Rejects a size smaller than its own header or running past the range, so begin always moves
    // forward and the loop ends; a size of 0 was already turned into the rest of the range.
    if (size < static_cast<uint64_t>(header) || size > static_cast<uint64_t>(end - begin)) return std::nullopt;
    boxes.push_back({data.mid(begin + 4, 4), begin + header, begin + static_cast<qsizetype>(size)});
    begin += static_cast<qsizetype>(size);
  }
  return boxes;
}

const Box* child(const std::vector<Box>& boxes, const char* type) {
  const auto found = std::find_if(boxes.begin(), boxes.end(), [type](const Box& box) { return box.type == type; });
  return found == boxes.end() ? nullptr : &*found;
}

// A number stored in the box's content, 32 or 64 bits wide by the box's
// version (its first byte); `offset0` and `offset1` say where for each.
class VersionedField {
 public:
  VersionedField(QByteArray& data, const Box& box, qsizetype offset0, qsizetype offset1)
      : data_(data), wide_(data.at(box.begin) == 1), at_(box.begin + (wide_ ? offset1 : offset0)) {
    valid_ = at_ + (wide_ ? 8 : 4) <= box.end;
  }

  bool valid() const { return valid_; }
  uint64_t get() const {
    const auto* at = reinterpret_cast<const uchar*>(data_.constData() + at_);
    return wide_ ? qFromBigEndian<quint64>(at) : qFromBigEndian<quint32>(at);
  }
  void set(uint64_t value) {
    auto* at = reinterpret_cast<uchar*>(data_.data() + at_);
    if (wide_) {
      qToBigEndian<quint64>(value, at);
    } else {
      // Every value written is lower than or equal to the one read, so it fits the 32 bits it came
      // from.
      qToBigEndian<quint32>(static_cast<quint32>(value), at);
    }
  }

 private:
  QByteArray& data_;
  bool wide_;
  qsizetype at_;
  bool valid_ = false;
};

// Ends the track's edit list at `length` (movie time scale) when it runs
// longer, by shortening its last edit. The track's length, after.
std::optional<uint64_t> endTrack(QByteArray& moov, const Box& trak, uint64_t length) {
  const auto parts = boxesIn(moov, trak.begin, trak.end);
  if (!parts) return std::nullopt;
  const Box* header = child(*parts, "tkhd");
  if (!header) return std::nullopt;
  // The tkhd duration follows version/flags, two times, the track ID and a reserved word:
  // 4+4+4+4+4 = 20 bytes in version 0, 4+8+8+4+4 = 28 in version 1.
  VersionedField trackLength(moov, *header, 20, 28);
  if (!trackLength.valid()) return std::nullopt;
  const Box* edits = child(*parts, "edts");
  if (!edits) return trackLength.get();
  const auto editParts = boxesIn(moov, edits->begin, edits->end);
  if (!editParts) return std::nullopt;
  const Box* list = child(*editParts, "elst");
  if (!list || list->begin + 8 > list->end) return std::nullopt;

  const quint32 count = qFromBigEndian<quint32>(moov.constData() + list->begin + 4);
  // Each entry starts with its segment duration; version 0 entries are 12 bytes (4+4+4), version 1
  // entries are 20 (8+8+4).
  const auto entry = [&](quint32 i) { return VersionedField(moov, *list, 8 + i * 12, 8 + i * 20); };
  // Entries lie one after another, so a valid last entry means every earlier one is inside the box
  // too.
  if (count == 0 || !entry(count - 1).valid()) return trackLength.get();
  uint64_t total = 0;
  for (quint32 i = 0; i < count; ++i) total += entry(i).get();
  // With length 900 and edits summing to 1000, the excess is 100, and a last edit of 300 becomes
  // 200.
  if (total <= length) return trackLength.get();
  VersionedField last = entry(count - 1);
  const uint64_t excess = total - length;
  // An edit that the cut would remove whole is left as it is: the copy is
  // then longer, never damaged.
  if (last.get() < excess) return trackLength.get();
  last.set(last.get() - excess);
  trackLength.set(std::min(trackLength.get(), length));
  return trackLength.get();
}

}  // namespace

int endMovieEditListsAt(const QString& path, double seconds) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return AVERROR(EIO);
  const qint64 fileSize = file.size();
  qint64 offset = 0;
  qint64 moovAt = -1;
  qint64 moovSize = 0;
  while (offset + 8 <= fileSize) {
    if (!file.seek(offset)) return AVERROR(EIO);
    const QByteArray header = file.read(16);
    if (header.size() < 8) return AVERROR(EIO);
    uint64_t size = qFromBigEndian<quint32>(header.constData());
    if (size == 1 && header.size() == 16) size = qFromBigEndian<quint64>(header.constData() + 8);
    if (size == 0) size = static_cast<uint64_t>(fileSize - offset);
    // A short header at the file's end leaves a size of 1 unreplaced, which this check rejects.
    if (size < 8 || size > static_cast<uint64_t>(fileSize - offset)) return AVERROR_INVALIDDATA;
    if (header.mid(4, 4) == "moov") {
      moovAt = offset;
      moovSize = static_cast<qint64>(size);
      break;
    }
    offset += static_cast<qint64>(size);
  }
  if (moovAt < 0 || !file.seek(moovAt)) return AVERROR_INVALIDDATA;
  QByteArray moov = file.read(moovSize);
  if (moov.size() != moovSize) return AVERROR(EIO);

  const auto top = boxesIn(moov, 0, moov.size());
  if (!top || top->size() != 1) return AVERROR_INVALIDDATA;
  const auto parts = boxesIn(moov, top->front().begin, top->front().end);
  if (!parts) return AVERROR_INVALIDDATA;
  const Box* movieHeader = child(*parts, "mvhd");
  if (!movieHeader) return AVERROR_INVALIDDATA;
  // The mvhd duration follows version/flags, two times and the time scale: offset 16 in version 0,
  // 24 in version 1.
  VersionedField movieLength(moov, *movieHeader, 16, 24);
  if (!movieLength.valid()) return AVERROR_INVALIDDATA;
  // The time scale is 32 bits wide in both versions.
  const quint32 scale = qFromBigEndian<quint32>(moov.constData() + movieHeader->begin +
                                                (moov.at(movieHeader->begin) == 1 ? 20 : 12));
  // Edit and header lengths are in the movie's time scale, so 2.5 seconds at scale 600 gives 1500;
  // a negative time counts as 0.
  const auto length = static_cast<uint64_t>(std::llround(std::max(seconds, 0.0) * scale));

  uint64_t longest = 0;
  for (const Box& box : *parts) {
    if (box.type != "trak") continue;
    const auto trackLength = endTrack(moov, box, length);
    if (!trackLength) return AVERROR_INVALIDDATA;
    longest = std::max(longest, *trackLength);
  }
  // A movie with no trak gets length 0.
  movieLength.set(std::min(movieLength.get(), longest));

  if (!file.seek(moovAt) || file.write(moov) != moov.size() || !file.flush()) return AVERROR(EIO);
  return 0;
}
