// The bytes a publisher wraps the encoders' output in: Annex B access units
// into AVC form, the AVC and AAC sequence headers and the media payloads.
#include "live/FlvPayloads.h"
#include "live/H264AnnexB.h"

#include <gtest/gtest.h>

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so rows can space bytes into
// groups for reading.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// The parameter sets several rows expect toAvcc to pull out, and the ones avcSequenceHeader is
// given.
const char* const sps = "67 4d 40 1f aa";
const char* const pps = "68 ee 3c 80";

}  // namespace

TEST(H264AnnexB, splitsAtStartCodesAndTakesTheParameterSetsApart) {
  struct Row {
    const char* what;
    const char* annexB;
    const char* lengthPrefixed;
    const char* sps;
    const char* pps;
  };
  // Each row gives the Annex B input, the units expected behind their length prefixes with the SPS
  // and PPS taken out, and the SPS and PPS expected, empty when the input holds none.
  const Row rows[] = {
      {"key frame with parameter sets and four-byte start codes",
       "00000001 674d401faa 00000001 68ee3c80 00000001 65888400", "00000003 658884", sps, pps},
      {"three-byte start codes", "000001 674d401faa 000001 68ee3c80 000001 6588", "00000002 6588", sps, pps},
      {"delimiter dropped, picture kept", "00000001 0910 000001 419a", "00000002 419a", "", ""},
      {"SEI and picture each behind its length", "000001 06050180 000001 65b8",
       "00000004 06050180 00000002 65b8", "", ""},
      {"emulation prevention bytes stay", "000001 4100000301", "00000005 4100000301", "", ""},
      {"bytes before the first start code are no unit", "abcd 000001 4101", "00000002 4101", "", ""},
      {"trailing zero bytes are not the unit's", "000001 4101 0000 000001 4102", "00000002 4101 00000002 4102", "",
       ""},
      {"the last of two SPS", "000001 674d0001 000001 674d401faa 000001 68ee3c80", "", sps, pps},
      {"a start code with nothing after it", "000001 4101 00000001", "00000002 4101", "", ""},
      {"nothing", "", "", "", ""},
      {"no start code at all", "4101ff", "", "", ""},
  };
  // sps and pps are compared too, so a lost parameter set fails even when the frame data matches.
  for (const Row& row : rows) {
    const AvcAccessUnit unit = H264AnnexB::toAvcc(hex(row.annexB));
    EXPECT_EQ(unit.lengthPrefixed, hex(row.lengthPrefixed)) << row.what;
    EXPECT_EQ(unit.sps, hex(row.sps)) << row.what;
    EXPECT_EQ(unit.pps, hex(row.pps)) << row.what;
  }
}

TEST(FlvPayloads, avcSequenceHeaderHoldsOneSpsAndOnePps) {
  // The expected header carries both sets unchanged.
  EXPECT_EQ(FlvPayloads::avcSequenceHeader(hex(sps), hex(pps)),
            hex("17 00 000000 01 4d401f ff e1 0005 674d401faa 01 0004 68ee3c80"));
  struct Refused {
    const char* what;
    QByteArray sps;
    QByteArray pps;
  };
  const Refused refused[] = {
      {"SPS without its level", hex("674d40"), hex(pps)},
      {"no PPS", hex(sps), QByteArray()},
      {"SPS too long for its length field", QByteArray(70000, 'x'), hex(pps)},
  };
  // A refused pair gives an empty result, tested through its conversion to bool.
  for (const Refused& row : refused) {
    EXPECT_FALSE(FlvPayloads::avcSequenceHeader(row.sps, row.pps)) << row.what;
  }
}

TEST(FlvPayloads, avcFramesSayKeyOrNotAndHaveNoCompositionTime) {
  // Only the first byte depends on the key flag; the length-prefixed units follow unchanged.
  EXPECT_EQ(FlvPayloads::avcFrame(hex("00000002 65b8"), true), hex("17 01 000000 00000002 65b8"));
  EXPECT_EQ(FlvPayloads::avcFrame(hex("00000002 419a"), false), hex("27 01 000000 00000002 419a"));
}

TEST(FlvPayloads, aacSequenceHeaderIsTheAudioSpecificConfigOfAacLc) {
  struct Row {
    int sampleRate;
    int channels;
    const char* header;  // empty: refused
  };
  // A rate outside the supported ones and channel counts of 0 or 8 are refused.
  const Row rows[] = {
      {48000, 2, "af 00 1190"}, {44100, 2, "af 00 1210"}, {48000, 1, "af 00 1188"}, {22050, 2, "af 00 1390"},
      {96000, 6, "af 00 1030"}, {12345, 2, ""},           {48000, 0, ""},           {48000, 8, ""},
  };
  for (const Row& row : rows) {
    const auto header = FlvPayloads::aacSequenceHeader(row.sampleRate, row.channels);
    // Looks at the first character, so only a row written as an empty string expects refusal.
    if (*row.header) {
      EXPECT_EQ(header, hex(row.header)) << row.sampleRate << " Hz, " << row.channels << " channels";
    } else {
      EXPECT_FALSE(header) << row.sampleRate << " Hz, " << row.channels << " channels";
    }
  }
  // The raw frame follows a two-byte prefix unchanged.
  EXPECT_EQ(FlvPayloads::aacFrame(hex("2110 0460")), hex("af 01 2110 0460"));
}
