// The client against a scripted server over loopback TCP: every byte it
// writes, checked against tables.
#include "EventLoopWait.h"
#include "RtmpWire.h"
#include "ScriptedRtmpServer.h"
#include "core/Localization.h"
#include "live/RTMPPublisherClient.h"
#include "platform/net/posix/SocketConnector.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using State = LiveSignalQuality::State;

namespace {

// Turns a hex string into bytes; spaces between groups are allowed, which keeps the tables
// readable.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// Reproducible filler bytes; different seeds give different contents, so a misplaced slice shows
// up in a comparison.
QByteArray pattern(qsizetype size, int seed) {
  QByteArray bytes(size, '\0');
  for (qsizetype i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + seed) & 0xFF);
  return bytes;
}

// Every client in these tests publishes key "wire-key" to app "live" on the scripted server's
// loopback port.
std::unique_ptr<RTMPPublisherClient> clientFor(uint16_t port, RtmpClientTiming timing = {}) {
  const auto endpoint = RtmpEndpoint::parse(u"rtmp://127.0.0.1:%1/live"_s.arg(port), u"wire-key"_s);
  return std::make_unique<RTMPPublisherClient>(*endpoint, std::make_shared<SocketConnector>(), timing);
}

bool waitForQuality(const RTMPPublisherClient& client, const LiveSignalQuality& wanted,
                    std::chrono::milliseconds limit = 5s) {
  return spinUntil([&] { return client.currentQuality() == wanted; }, limit);
}

}  // namespace

// Walks one session through handshake, command sequence, metadata, headers, chunked media, ping
// and acknowledgements, comparing each client message with a table row.
TEST(RtmpWire, handshakeCommandsAndMediaAreByteExact) {
  L10n::setCurrent(AppLanguage::en);
  ScriptedRtmpServer server;
  auto client = clientFor(server.port());
  // Only video values are given here; the audio values in the metadata below come from the client
  // itself.
  client->configureMetadata(640, 360, 30, 800);
  const QByteArray avcHeader = hex("1700000000") + pattern(30, 1);
  const QByteArray aacHeader = hex("af00 1190");
  client->updateSequenceHeaders(avcHeader, aacHeader);
  client->start();
  ASSERT_TRUE(server.accept());

  // C0 and C1 in one piece: version 3, time and zero fields zero, then random.
  const QByteArray c0c1 = server.read(1537);
  ASSERT_EQ(c0c1.size(), 1537);
  EXPECT_EQ(c0c1.first(9), hex("03 00000000 00000000"));
  // The random part must not be all zeros.
  EXPECT_NE(c0c1.sliced(9), QByteArray(1528, '\0'));
  // The client must wait for the server's half of the handshake before sending anything else.
  EXPECT_TRUE(server.readFor(100ms).isEmpty()) << "nothing before S0 and S1";

  const QByteArray s1 = pattern(1536, 7);
  // S0, S1 and S2 go in one write, so the client must split them itself.
  server.send('\x03' + s1 + pattern(1536, 9));  // S0, S1 and S2 in one write
  // The client's C2 must echo S1 exactly.
  EXPECT_EQ(server.read(1536), s1) << "C2 must be S1, unchanged";

  struct Expected {
    const char* what;
    QByteArray wire;
  };
  const QByteArray connectPayload =
      RtmpWire::string("connect") + RtmpWire::number(1) +
      RtmpWire::object({{"app", RtmpWire::string("live")},
                        {"type", RtmpWire::string("nonprivate")},
                        {"flashVer", RtmpWire::string("FMLE/3.0 (compatible; Brivora/1.2)")},
                        {"tcUrl", RtmpWire::string("rtmp://127.0.0.1:" + QByteArray::number(server.port()) + "/live")}});
  // Every command in this session is built with message type 20 and chunk size 4096.
  const auto command = [](int csid, uint32_t stream, const QByteArray& payload) {
    return RtmpWire::serverMessage(csid, 20, stream, payload, 4096);
  };
  // Each row is read as one whole message and compared as spaced hex, so a failure names the row
  // and shows where the bytes differ.
  const auto check = [&server](const std::vector<Expected>& table) {
    for (const Expected& row : table) {
      const auto message = server.readMessage();
      ASSERT_TRUE(message) << row.what;
      EXPECT_EQ(message->wire.toHex(' '), row.wire.toHex(' ')) << row.what;
    }
  };

  check({{"Set Chunk Size 4096", hex("02 000000 000004 01 00000000 00001000")},
         {"connect", command(3, 0, connectPayload)}});
  // The client must not go ahead with later commands until connect is answered.
  EXPECT_TRUE(server.readFor(150ms).isEmpty()) << "nothing more before the connect answer";

  server.send(RtmpWire::serverMessage(3, 20, 0, RtmpWire::connectResult()));
  // Transaction numbers rise in order, 1 for connect through 4 for createStream; publish then uses
  // 0.
  check({{"releaseStream", command(3, 0, RtmpWire::string("releaseStream") + RtmpWire::number(2) + RtmpWire::null() +
                                           RtmpWire::string("wire-key"))},
         {"FCPublish", command(3, 0, RtmpWire::string("FCPublish") + RtmpWire::number(3) + RtmpWire::null() +
                                       RtmpWire::string("wire-key"))},
         {"createStream", command(3, 0, RtmpWire::string("createStream") + RtmpWire::number(4) + RtmpWire::null())}});

  server.send(RtmpWire::serverMessage(3, 20, 0, RtmpWire::createStreamResult(5)));
  // The publish goes on chunk stream 8 with the stream id 5 the server returned, not a fixed id.
  check({{"publish on stream 5", command(8, 5, RtmpWire::string("publish") + RtmpWire::number(0) + RtmpWire::null() +
                                                  RtmpWire::string("wire-key") + RtmpWire::string("live"))}});

  server.send(RtmpWire::serverMessage(5, 20, 5, RtmpWire::onStatus("status", "NetStream.Publish.Start", "go")));
  // The metadata goes in only after the server has said publishing started.
  const QByteArray metadata =
      RtmpWire::string("@setDataFrame") + RtmpWire::string("onMetaData") + hex("08 0000000a") +
      RtmpWire::object({{"width", RtmpWire::number(640)},
                        {"height", RtmpWire::number(360)},
                        {"videodatarate", RtmpWire::number(800)},
                        {"framerate", RtmpWire::number(30)},
                        {"videocodecid", RtmpWire::number(7)},
                        {"audiodatarate", RtmpWire::number(160)},
                        {"audiosamplerate", RtmpWire::number(48000)},
                        {"audiosamplesize", RtmpWire::number(16)},
                        {"stereo", hex("0101")},
                        {"audiocodecid", RtmpWire::number(10)}})
          .sliced(1);  // an ECMA array holds the properties of an object without its marker
  // Metadata first, then the AVC and AAC sequence headers, all on message stream 5 and before any
  // media.
  check({{"metadata", RtmpWire::serverMessage(4, 18, 5, metadata, 4096)},
         {"AVC sequence header", RtmpWire::serverMessage(6, 9, 5, avcHeader, 4096)},
         {"AAC sequence header", RtmpWire::serverMessage(4, 8, 5, aacHeader, 4096)}});
  // The client reports good only once the headers are out.
  ASSERT_TRUE(waitForQuality(*client, LiveSignalQuality(State::good)));

  // A 10 kB key frame: chunks of 4096, 4096 and 1808; then the same with an
  // extended timestamp, repeated after each continuation header.
  const QByteArray frame = hex("17 01 000000") + pattern(10000 - 5, 3);
  // The second frame's timestamp does not fit the three-byte field, so the header carries the
  // extended-timestamp value and each continuation chunk repeats it.
  client->sendVideoTag(frame, 0x123456, true);
  client->sendVideoTag(frame, 0x01000000, true);
  // 0xFFFFFE still fits in the three-byte field, so no extended timestamp follows.
  client->sendAudioTag(hex("af01") + pattern(300, 4), 0xFFFFFE);
  check({{"10 kB video",
          hex("06 123456 002710 09 05000000") + frame.first(4096) + hex("c6") + frame.sliced(4096, 4096) + hex("c6") +
              frame.sliced(8192)},
         {"10 kB video, extended timestamp",
          hex("06 ffffff 002710 09 05000000 01000000") + frame.first(4096) + hex("c6 01000000") +
              frame.sliced(4096, 4096) + hex("c6 01000000") + frame.sliced(8192)},
         {"audio just below the extended timestamp",
          hex("04 fffffe 00012e 08 05000000 af01") + pattern(300, 4)}});

  // A Ping Request is answered at once.
  server.send(RtmpWire::serverMessage(2, 4, 0, hex("0006 00001234")));
  // The response carries the request's four value bytes unchanged.
  check({{"ping response", hex("02 000000 000006 04 00000000 0007 00001234")}});

  // Acknowledgements at the window, counting every byte the server sent,
  // the handshake's included. A large ignored message is fed in slices to
  // land exactly on the window's edges.
  server.send(RtmpWire::serverMessage(2, 5, 0, RtmpWire::bigEndian32(5000)));
  // Setting the window causes no reply of its own.
  EXPECT_TRUE(server.readFor(150ms).isEmpty());
  // A 20,000-byte message the client ignores, sliced so that the server's total sent can be set to
  // exact values.
  const QByteArray filler = RtmpWire::serverMessage(3, 18, 0, pattern(20000, 5));
  qsizetype fed = 0;
  // Sends just enough of the filler to bring the connection's total sent to `total`; for example,
  // with 1,000 already sent, feedUntil(4999) sends 3,999 bytes.
  const auto feedUntil = [&](int64_t total) {
    const qsizetype count = total - server.bytesSent();
    server.send(filler.sliced(fed, count));
    fed += count;
  };
  // The handshake and earlier messages must stay below the first edge for the slicing to land on
  // it.
  ASSERT_LT(server.bytesSent(), 4999);
  feedUntil(4999);
  EXPECT_TRUE(server.readFor(150ms).isEmpty()) << "one byte short of the window";
  feedUntil(5000);
  check({{"acknowledgement of 5000", hex("02 000000 000004 03 00000000") + RtmpWire::bigEndian32(5000)}});
  feedUntil(9999);
  EXPECT_TRUE(server.readFor(150ms).isEmpty());
  // One write takes the count from 9,999 past 10,000 to 10,003, and the acknowledgement reports
  // the total received then, 10,003, not the edge.
  feedUntil(10003);
  check({{"acknowledgement of 10003", hex("02 000000 000004 03 00000000") + RtmpWire::bigEndian32(10003)}});

  client->stop();
  // Stopping closes the connection from the client's side and leaves the quality idle.
  EXPECT_TRUE(server.closedByPeer(2s));
  EXPECT_EQ(client->currentQuality(), LiveSignalQuality(State::idle));
}

// A server that accepts the connection and then never answers, at the
// handshake or at the publish, is a lost link: each silence counts once.
TEST(RtmpWire, aServerThatNeverAnswersTimesOut) {
  // Korean, so the final message can be checked as localized.
  L10n::setCurrent(AppLanguage::ko);
  ScriptedRtmpServer server;
  // With 400 ms as the third timing value, the handshake close below is expected no sooner than
  // 300 ms after the server goes silent.
  auto client = clientFor(server.port(), {50ms, 10s, 400ms});
  client->start();

  ASSERT_TRUE(server.accept());
  EXPECT_EQ(server.read(1537).size(), 1537);
  const auto silentAt = std::chrono::steady_clock::now();
  EXPECT_TRUE(server.closedByPeer(3s)) << "the client must give up on a handshake that never ends";
  EXPECT_GE(std::chrono::steady_clock::now() - silentAt, 300ms);

  // Six retries; each answered up to the publish, which stays unanswered.
  for (int attempt = 1; attempt <= 6; ++attempt) {
    // Each retry is a new connection; accept drops the previous one first.
    ASSERT_TRUE(server.accept(3s)) << attempt;
    ASSERT_EQ(server.read(1537).size(), 1537) << attempt;
    server.send('\x03' + pattern(1536, 1) + pattern(1536, 2));
    server.read(1536);
    // Before the connect answer come the chunk-size message and connect.
    for (int message = 0; message < 2; ++message) ASSERT_TRUE(server.readMessage()) << attempt;
    server.send(RtmpWire::serverMessage(3, 20, 0, RtmpWire::connectResult()));
    // After it come releaseStream, FCPublish and createStream.
    for (int message = 0; message < 3; ++message) ASSERT_TRUE(server.readMessage()) << attempt;
    server.send(RtmpWire::serverMessage(3, 20, 0, RtmpWire::createStreamResult(1)));
    ASSERT_TRUE(server.readMessage()) << attempt;  // publish
    // Nothing answers the publish, so the client must close this attempt as well.
    EXPECT_TRUE(server.closedByPeer(3s)) << attempt;
  }
  // One first attempt and six retries; the failure is reported only after the last.
  EXPECT_TRUE(waitForQuality(*client, LiveSignalQuality::failed(u"연결 실패 (서버 응답 없음)"_s)));
  // After the failure no further connection may come.
  EXPECT_FALSE(server.accept(300ms)) << "six retries, then nothing";
  L10n::setCurrent(AppLanguage::en);
}
