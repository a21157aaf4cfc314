/*
 * Builds the AMF0 payloads of the client's commands and metadata, and reads what the client needs
 * from server commands. Each outgoing command is a name and a transaction id followed by its
 * arguments; connect to createStream use ids 1 to 4, which the client matches answers against, and
 * publish uses 0. parseServerCommand keeps the whole payload as text for substring tests;
 * createdStreamId reads the number a createStream answer ends with.
 */
#include "live/RtmpMessages.h"

#include "live/AMF0.h"

#include <QStringDecoder>

#include <cmath>

using namespace Qt::StringLiterals;

namespace RtmpMessages {

namespace {

QByteArray command(const QString& name, double transactionId) {
  return AMF0Writer::string(name) + AMF0Writer::number(transactionId);
}

QByteArray stringProperty(const QString& name, const QString& value) {
  return AMF0Writer::propertyName(name) + AMF0Writer::string(value);
}

QByteArray numberProperty(const QString& name, double value) {
  return AMF0Writer::propertyName(name) + AMF0Writer::number(value);
}

}  // namespace

QByteArray uint32Payload(uint32_t value) {
  QByteArray out(4, '\0');
  // Big-endian: 4096 gives the bytes 00 00 10 00.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(value >> (24 - 8 * i));
  return out;
}

// Event type 7 replaces 6; mid(2, 4) copies the request's timestamp bytes.
QByteArray pingResponse(const QByteArray& pingRequest) { return QByteArray("\x00\x07", 2) + pingRequest.mid(2, 4); }

QByteArray connectCommand(const RtmpEndpoint& endpoint) {
  return command(u"connect"_s, 1) + '\x03' + stringProperty(u"app"_s, endpoint.app) +
         stringProperty(u"type"_s, u"nonprivate"_s) +
         stringProperty(u"flashVer"_s, u"FMLE/3.0 (compatible; Brivora/1.2)"_s) +
         stringProperty(u"tcUrl"_s, endpoint.tcUrl) + AMF0Writer::objectEnd();
}

QByteArray releaseStreamCommand(const QString& streamKey) {
  return command(u"releaseStream"_s, 2) + AMF0Writer::nullMarker + AMF0Writer::string(streamKey);
}

QByteArray fcPublishCommand(const QString& streamKey) {
  return command(u"FCPublish"_s, 3) + AMF0Writer::nullMarker + AMF0Writer::string(streamKey);
}

QByteArray createStreamCommand() { return command(u"createStream"_s, 4) + AMF0Writer::nullMarker; }

QByteArray publishCommand(const QString& streamKey) {
  return command(u"publish"_s, 0) + AMF0Writer::nullMarker + AMF0Writer::string(streamKey) +
         AMF0Writer::string(u"live"_s);
}

QByteArray metadata(int width, int height, int fps, int videoKbps, bool withAudio) {
  QByteArray out = AMF0Writer::string(u"@setDataFrame"_s) + AMF0Writer::string(u"onMetaData"_s);
  // 0x08 starts an ECMA array whose 4-byte count matches the properties that follow: 5 for video,
  // 10 with the 5 audio ones.
  out += '\x08' + uint32Payload(withAudio ? 10 : 5);
  out += numberProperty(u"width"_s, width);
  out += numberProperty(u"height"_s, height);
  out += numberProperty(u"videodatarate"_s, videoKbps);
  out += numberProperty(u"framerate"_s, fps);
  out += numberProperty(u"videocodecid"_s, 7);
  if (!withAudio) return out + AMF0Writer::objectEnd();
  out += numberProperty(u"audiodatarate"_s, 160);
  out += numberProperty(u"audiosamplerate"_s, 48000);
  out += numberProperty(u"audiosamplesize"_s, 16);
  out += AMF0Writer::propertyName(u"stereo"_s) + AMF0Writer::booleanTrue();
  out += numberProperty(u"audiocodecid"_s, 10);
  return out + AMF0Writer::objectEnd();
}

std::optional<ServerCommand> parseServerCommand(const QByteArray& payload) {
  if (payload.size() < 3 || payload[0] != '\x02') return std::nullopt;
  const qsizetype length = (static_cast<uint8_t>(payload[1]) << 8) | static_cast<uint8_t>(payload[2]);
  if (payload.size() < 3 + length) return std::nullopt;
  QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  ServerCommand parsed;
  // A stateless decoder keeps nothing between calls, and a name that is not valid UTF-8 sets the
  // error checked below.
  parsed.name = strict.decode(QByteArrayView(payload).sliced(3, length));
  if (strict.hasError()) return std::nullopt;

  const qsizetype idAt = 3 + length;
  if (payload.size() >= idAt + 9 && payload[idAt] == '\x00') {
    const double id = std::round(AMF0Reader::numberAt(payload, idAt + 1));  // halves away from zero
    if (!std::isfinite(id) || id < -9.2e18 || id > 9.2e18) return std::nullopt;
    // E.g. 3.5 rounds to 4, so a _result with id 3.5 is taken as createStream's answer; without a
    // number marker the id stays 0.
    parsed.transactionId = static_cast<int64_t>(id);
  }
  // The client's status tests search this text, so a word anywhere in the payload can match.
  parsed.text = QString::fromUtf8(payload);  // invalid sequences replaced
  return parsed;
}

std::optional<StreamIdAnswer> createdStreamId(const QByteArray& payload) {
  // The last 9 bytes must be a number marker and its double; anything else gives the default
  // answer, which keeps the id.
  if (payload.size() <= 8 || payload[payload.size() - 9] != '\x00') return StreamIdAnswer{};
  const double value = AMF0Reader::numberAt(payload, payload.size() - 8);
  // E.g. 4294967296 and above, infinity included, give none, while 3.9 gives 3.
  if (value >= 4294967296.0) return std::nullopt;
  // Not a number, zero and negative values all give 1; fractions are cut.
  const uint32_t id = value >= 1.0 ? static_cast<uint32_t>(value) : 1;
  return StreamIdAnswer{false, id};
}

}  // namespace RtmpMessages
