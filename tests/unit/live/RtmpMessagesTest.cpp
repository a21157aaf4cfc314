#include "live/AMF0.h"
#include "live/RtmpMessages.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// An AMF0 string as hex: marker, length, bytes.
QByteArray str(const QByteArray& text) {
  return hex("02") + QByteArray(1, static_cast<char>(text.size() >> 8)) +
         QByteArray(1, static_cast<char>(text.size() & 0xFF)) + text;
}

QByteArray name(const QByteArray& text) { return str(text).sliced(1); }

}  // namespace

TEST(AMF0, writesStringsAndNumbers) {
  EXPECT_EQ(AMF0Writer::number(1), hex("00 3ff0000000000000"));
  EXPECT_EQ(AMF0Writer::number(4096), hex("00 40b0000000000000"));
  EXPECT_EQ(AMF0Writer::number(-2.5), hex("00 c004000000000000"));
  EXPECT_EQ(AMF0Writer::string(u"live"_s), hex("02 0004 6c697665"));
  EXPECT_EQ(AMF0Writer::string(u"키"_s), hex("02 0003 ed82a4"));
  const QByteArray longText(70000, 'x');
  const QByteArray written = AMF0Writer::string(QString::fromLatin1(longText));
  EXPECT_EQ(written.first(3), hex("02 ffff"));
  EXPECT_EQ(written.size(), 3 + 65535);
}

TEST(RtmpMessages, commandPayloadsAreByteExact) {
  RtmpEndpoint endpoint;
  endpoint.app = u"live"_s;
  endpoint.tcUrl = u"rtmp://127.0.0.1:1935/live"_s;
  EXPECT_EQ(RtmpMessages::connectCommand(endpoint),
            str("connect") + hex("00 3ff0000000000000") + hex("03") + name("app") + str("live") + name("type") +
                str("nonprivate") + name("flashVer") + str("FMLE/3.0 (compatible; Brivora/1.2)") + name("tcUrl") +
                str("rtmp://127.0.0.1:1935/live") + hex("000009"));
  EXPECT_EQ(RtmpMessages::releaseStreamCommand(u"sk"_s),
            str("releaseStream") + hex("00 4000000000000000 05") + str("sk"));
  EXPECT_EQ(RtmpMessages::fcPublishCommand(u"sk"_s), str("FCPublish") + hex("00 4008000000000000 05") + str("sk"));
  EXPECT_EQ(RtmpMessages::createStreamCommand(), str("createStream") + hex("00 4010000000000000 05"));
  EXPECT_EQ(RtmpMessages::publishCommand(u"sk"_s),
            str("publish") + hex("00 0000000000000000 05") + str("sk") + str("live"));
  EXPECT_EQ(RtmpMessages::uint32Payload(4096), hex("00001000"));
  EXPECT_EQ(RtmpMessages::pingResponse(hex("0006 00001234")), hex("0007 00001234"));
}

TEST(RtmpMessages, metadataListsTenPropertiesInOrder) {
  const auto number = [](const QByteArray& key, double value) { return name(key) + AMF0Writer::number(value); };
  EXPECT_EQ(RtmpMessages::metadata(1920, 1080, 30, 4500),
            str("@setDataFrame") + str("onMetaData") + hex("08 0000000a") + number("width", 1920) +
                number("height", 1080) + number("videodatarate", 4500) + number("framerate", 30) +
                number("videocodecid", 7) + number("audiodatarate", 160) + number("audiosamplerate", 48000) +
                number("audiosamplesize", 16) + name("stereo") + hex("0101") + number("audiocodecid", 10) +
                hex("000009"));
  // A stream without sound announces none.
  EXPECT_EQ(RtmpMessages::metadata(1280, 720, 60, 2500, false),
            str("@setDataFrame") + str("onMetaData") + hex("08 00000005") + number("width", 1280) +
                number("height", 720) + number("videodatarate", 2500) + number("framerate", 60) +
                number("videocodecid", 7) + hex("000009"));
}

TEST(RtmpMessages, readsTheServersCommands) {
  const auto result = RtmpMessages::parseServerCommand(str("_result") + AMF0Writer::number(4) + hex("05") +
                                                       AMF0Writer::number(7));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->name, u"_result"_s);
  EXPECT_EQ(result->transactionId, 4);
  // Halves round away from zero; no number after the name gives 0.
  EXPECT_EQ(RtmpMessages::parseServerCommand(str("_result") + AMF0Writer::number(1.5))->transactionId, 2);
  EXPECT_EQ(RtmpMessages::parseServerCommand(str("_result") + AMF0Writer::number(-1.5))->transactionId, -2);
  EXPECT_EQ(RtmpMessages::parseServerCommand(str("onStatus") + hex("05"))->transactionId, 0);
  const auto status = RtmpMessages::parseServerCommand(str("onStatus") + AMF0Writer::number(0) + hex("05 03") +
                                                       name("code") + str("NetStream.Publish.Start") + hex("000009"));
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->text.contains(u"NetStream.Publish.Start"_s));

  // Not a whole valid string first, or an id that fits no integer: ignored.
  EXPECT_FALSE(RtmpMessages::parseServerCommand(hex("00 3ff0000000000000")));
  EXPECT_FALSE(RtmpMessages::parseServerCommand(hex("02 0009 5f726573")));
  EXPECT_FALSE(RtmpMessages::parseServerCommand(hex("02 0002 c328")));
  EXPECT_FALSE(RtmpMessages::parseServerCommand(str("_result") + hex("00 7ff0000000000000")));
}

TEST(RtmpMessages, readsTheCreatedStreamId) {
  const QByteArray head = str("_result") + AMF0Writer::number(4) + hex("05");
  EXPECT_EQ(RtmpMessages::createdStreamId(head + AMF0Writer::number(5))->streamId, 5u);
  EXPECT_EQ(RtmpMessages::createdStreamId(head + AMF0Writer::number(0))->streamId, 1u);
  EXPECT_EQ(RtmpMessages::createdStreamId(head + AMF0Writer::number(-3))->streamId, 1u);
  EXPECT_EQ(RtmpMessages::createdStreamId(head + hex("00 7ff8000000000000"))->streamId, 1u);  // NaN
  EXPECT_TRUE(RtmpMessages::createdStreamId(head + str("not a number"))->unchanged);
  EXPECT_FALSE(RtmpMessages::createdStreamId(head + AMF0Writer::number(4294967296.0)));
}
