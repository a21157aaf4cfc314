#include "live/RtmpChunks.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

QByteArray filled(qsizetype size) {
  QByteArray bytes(size, '\0');
  for (qsizetype i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 1);
  return bytes;
}

}  // namespace

TEST(RtmpChunkWriter, writesHeadersAndCutsAt4096) {
  // Empty payload: the 12-byte type 0 header alone; stream id little-endian.
  EXPECT_EQ(RtmpChunks::message(3, 0, 20, 1, {}), hex("03 000000 000000 14 01000000"));
  // 0xFFFFFE still fits the header.
  EXPECT_EQ(RtmpChunks::message(4, 0xFFFFFE, 8, 1, hex("af01")), hex("04 fffffe 000002 08 01000000 af01"));

  const QByteArray exact = filled(4096);
  EXPECT_EQ(RtmpChunks::message(6, 40, 9, 1, exact), hex("06 000028 001000 09 01000000") + exact);

  const QByteArray oneMore = filled(4097);
  EXPECT_EQ(RtmpChunks::message(6, 40, 9, 1, oneMore),
            hex("06 000028 001001 09 01000000") + oneMore.first(4096) + hex("c6") + oneMore.last(1));

  // 10 kB: three chunks of 4096, 4096 and 1808 bytes.
  const QByteArray tenK = filled(10000);
  EXPECT_EQ(RtmpChunks::message(6, 0x123456, 9, 1, tenK), hex("06 123456 002710 09 01000000") + tenK.first(4096) +
                                                             hex("c6") + tenK.sliced(4096, 4096) + hex("c6") +
                                                             tenK.sliced(8192));

  // From 0xFFFFFF on: the mark in the header and the full time after it, and
  // again after every continuation header.
  EXPECT_EQ(RtmpChunks::message(4, 0xFFFFFF, 8, 1, hex("af01")), hex("04 ffffff 000002 08 01000000 00ffffff af01"));
  EXPECT_EQ(RtmpChunks::message(6, 0x01020304, 9, 1, oneMore),
            hex("06 ffffff 001001 09 01000000 01020304") + oneMore.first(4096) + hex("c6 01020304") +
                oneMore.last(1));
}

TEST(RtmpChunkReader, readsEveryHeaderFormAndWaitsForMissingBytes) {
  struct Row {
    const char* name;
    QByteArray bytes;
    int chunkSize;
    // Expected messages: type, stream id and payload, in order.
    std::vector<RtmpMessage> messages;
  };
  const QByteArray big = filled(300);
  const std::vector<Row> rows = {
      {"type 0, one chunk", hex("02 000000 000004 01 00000000 00001000"), 128, {{1, 0, hex("00001000")}}},
      {"a message of 300 bytes at the default 128 arrives as 128, 128 and 44",
       hex("03 000000 00012c 14 01000000") + big.first(128) + hex("c3") + big.sliced(128, 128) + hex("c3") +
           big.sliced(256),
       128,
       {{20, 1, big}}},
      {"type 1 and type 2 take the rest from the stream's last header",
       hex("05 000000 000002 08 07000000 aaaa") + hex("45 000010 000001 09 bb") + hex("85 000010 cc"),
       128,
       {{8, 7, hex("aaaa")}, {9, 7, hex("bb")}, {9, 7, hex("cc")}}},
      {"an extended timestamp in a type 0 header is skipped",
       hex("04 ffffff 000002 12 01000000 12345678 dddd"),
       128,
       {{18, 1, hex("dddd")}}},
      {"a 2-byte basic header whose second byte is 0 is chunk stream 64, reused by a type 3 chunk",
       hex("00 00 000000 000003 14 00000000 010203") + hex("40 00 000000 000001 14 04") + hex("c0 00 05"),
       128,
       {{20, 0, hex("010203")}, {20, 0, hex("04")}, {20, 0, hex("05")}}},
      {"a 3-byte basic header 00 01 is chunk stream 320",
       hex("01 00 01 000000 000001 14 00000000 ee") + hex("41 00 01 000000 000001 14 ff"),
       128,
       {{20, 0, hex("ee")}, {20, 0, hex("ff")}}},
      {"an empty message is complete at once", hex("02 000000 000000 05 00000000"), 128, {{5, 0, {}}}},
      {"a larger chunk size takes the message in one chunk",
       hex("03 000000 00012c 14 01000000") + big,
       60000,
       {{20, 1, big}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Whole, and then byte by byte: a partial header or chunk consumes nothing.
    for (bool trickle : {false, true}) {
      RtmpChunkReader reader;
      reader.setChunkSize(row.chunkSize);
      std::vector<RtmpMessage> read;
      QByteArray buffer;
      qsizetype offset = 0;
      for (qsizetype fed = 0; fed < row.bytes.size();) {
        const qsizetype step = trickle ? 1 : row.bytes.size();
        buffer += row.bytes.sliced(fed, step);
        fed += step;
        while (auto message = reader.next(buffer, offset)) read.push_back(*message);
      }
      EXPECT_EQ(offset, row.bytes.size());
      ASSERT_EQ(read.size(), row.messages.size());
      for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].typeId, row.messages[i].typeId) << i;
        EXPECT_EQ(read[i].streamId, row.messages[i].streamId) << i;
        EXPECT_EQ(read[i].payload, row.messages[i].payload) << i;
      }
    }
  }
}

TEST(RtmpChunkReader, anIncompleteChunkConsumesNothing) {
  RtmpChunkReader reader;
  const QByteArray whole = hex("03 000000 000005 14 00000000 0102030405");
  for (qsizetype cut = 0; cut < whole.size(); ++cut) {
    qsizetype offset = 0;
    EXPECT_FALSE(reader.next(whole.first(cut), offset)) << cut;
    EXPECT_EQ(offset, 0) << cut;
  }
}
