/*
 * Answers scripted chat-completion and model-list requests over HTTP on a loopback port, from a Qt
 * thread of its own. The QTcpServer lives on that thread, and each connection keeps a byte buffer
 * from which whole requests are cut and passed to the shared State. State records each chat
 * request, applies the context limit or the first matching rule, and returns the response bytes
 * and a delay. Test-thread setters and readers share State's mutex. State is held by a shared
 * pointer, so the socket lambdas never touch this.
 */
#include "FakeModelServer.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <mutex>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// usesLeft 0 means the rule is spent and skipped. A positive count goes down on each match, and a
// negative one never runs out.
struct Rule {
  QRegularExpression pattern;
  FakeModelServer::Reply reply;
  int usesLeft;
};

struct HttpRequest {
  QByteArray method;
  QByteArray path;
  QByteArray body;
};

// Content-Length is always set and the connection kept alive, so a client can send further
// requests on the same socket. Each line in extraHeaders must end in CRLF.
QByteArray response(int status, const QByteArray& body, const QByteArray& extraHeaders = {}) {
  return "HTTP/1.1 " + QByteArray::number(status) + " Scripted\r\nContent-Type: application/json\r\nContent-Length: " +
         QByteArray::number(body.size()) + "\r\nConnection: keep-alive\r\n" + extraHeaders + "\r\n" + body;
}

QByteArray json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

QString substituted(QString text, const QRegularExpressionMatch& match) {
  // Covers groups 9 down to 1 only. A group that did not take part in the match is replaced by an
  // empty string.
  for (int group = 9; group >= 1; --group) text.replace(u'$' + QString::number(group), match.captured(group));
  return text;
}

// One whole request at the front of the buffer, taken out of it.
std::optional<HttpRequest> takeRequest(QByteArray& buffer) {
  // Needs the whole header block plus Content-Length body bytes. For example, headerEnd 116 and
  // Content-Length 50 need 170 bytes, and exactly those are removed, leaving any pipelined request
  // behind. Short of that, the buffer is left as it is.
  const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
  if (headerEnd < 0) return std::nullopt;
  const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
  const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
  qsizetype length = 0;
  for (const QByteArray& line : lines) {
    // Matched case-insensitively; mid(15) skips the 15 characters of the header name and its
    // colon. The last such line wins, and a bad number gives 0.
    if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
  }
  if (buffer.size() < headerEnd + 4 + length) return std::nullopt;
  HttpRequest request{requestLine.value(0), requestLine.value(1), buffer.mid(headerEnd + 4, length)};
  buffer.remove(0, headerEnd + 4 + length);
  return request;
}

}  // namespace

// Everything shared by the test thread and the server thread; every access takes mutex.
struct FakeModelServer::State {
  mutable std::mutex mutex;
  std::vector<Rule> rules;
  // Zero or less turns the limit off.
  int contextLimit = 0;
  QStringList models{u"fake-lecture-model"_s};
  bool modelListSilent = false;
  std::vector<Request> requests;
  int connections = 0;

  // What to send for one request, and after how long; nothing for silence.
  std::optional<QByteArray> answer(const HttpRequest& http, std::chrono::milliseconds& delay) {
    std::lock_guard lock(mutex);
    // Model-list requests are neither recorded in requests nor matched against rules.
    if (http.method == "GET" && http.path == "/v1/models") {
      if (modelListSilent) return std::nullopt;
      QJsonArray data;
      for (const QString& id : models) data.append(QJsonObject{{u"id"_s, id}, {u"object"_s, u"model"_s}});
      return response(200, json({{u"object"_s, u"list"_s}, {u"data"_s, data}}));
    }
    // Any other route gets 404 and is not recorded either.
    if (http.method != "POST" || http.path != "/v1/chat/completions") return response(404, R"({"error":"not found"})");

    const QJsonObject body = QJsonDocument::fromJson(http.body).object();
    const QJsonArray messages = body.value(u"messages"_s).toArray();
    Request request;
    request.model = body.value(u"model"_s).toString();
    // Instructions are the first message's content and the prompt is the last one's, so with a
    // single message they are the same text.
    request.instructions = messages.at(0).toObject().value(u"content"_s).toString();
    request.prompt = messages.at(messages.size() - 1).toObject().value(u"content"_s).toString();
    // A missing temperature reads as -1 and a missing stream flag as true.
    request.temperature = body.value(u"temperature"_s).toDouble(-1);
    request.messages = static_cast<int>(messages.size());
    request.streamed = body.value(u"stream"_s).toBool(true);
    request.hasTokenLimit = body.contains(u"max_tokens"_s) || body.contains(u"max_completion_tokens"_s);
    requests.push_back(request);

    // Size counts characters, not tokens. It is checked before any rule, so an oversized request
    // gets the overflow error even when a rule would match.
    const qsizetype size = request.instructions.size() + request.prompt.size();
    if (contextLimit > 0 && size > contextLimit) return overflowBody(size);
    // Rules are tried in the order on added them, and the first unspent rule whose pattern matches
    // the prompt answers. A request no rule matches gets a 500.
    for (Rule& rule : rules) {
      if (rule.usesLeft == 0) continue;
      const QRegularExpressionMatch match = rule.pattern.match(request.prompt);
      if (!match.hasMatch()) continue;
      if (rule.usesLeft > 0) --rule.usesLeft;
      // Only a rule's reply carries a delay; every built-in answer goes out at once.
      delay = rule.reply.delay;
      return replyBody(rule.reply, match, size);
    }
    return response(500, json({{u"error"_s, QJsonObject{{u"code"_s, 500}, {u"message"_s, u"no scripted answer"_s}}}}));
  }

  QByteArray overflowBody(qsizetype size) const {
    const QString message = u"request (%1 tokens) exceeds the available context size (%2 tokens), try increasing it"_s
                                .arg(size)
                                .arg(contextLimit);
    return response(400, json({{u"error"_s, QJsonObject{{u"code"_s, 400},
                                                        {u"message"_s, message},
                                                        {u"type"_s, u"exceed_context_size_error"_s}}}}));
  }

  std::optional<QByteArray> replyBody(const Reply& reply, const QRegularExpressionMatch& match, qsizetype size) const {
    switch (reply.kind) {
      case Reply::Kind::answer: {
        const QJsonObject message{{u"role"_s, u"assistant"_s}, {u"content"_s, substituted(reply.text, match)}};
        const QJsonArray choices{QJsonObject{{u"index"_s, 0}, {u"message"_s, message}, {u"finish_reason"_s, u"stop"_s}}};
        return response(200, json({{u"object"_s, u"chat.completion"_s}, {u"choices"_s, choices}}));
      }
      case Reply::Kind::overflow: return overflowBody(size);
      case Reply::Kind::failure:
        return response(500, json({{u"error"_s, QJsonObject{{u"code"_s, 500},
                                                            {u"message"_s, u"scripted failure"_s},
                                                            {u"type"_s, u"server_error"_s}}}}));
      case Reply::Kind::raw: return response(reply.status, reply.body);
      // The target is the reply text, sent in a Location header with an empty body.
      case Reply::Kind::redirect: return response(307, {}, "Location: " + reply.text.toUtf8() + "\r\n");
      // Nothing is written and the connection stays open, so the client must rely on its own
      // timeout.
      case Reply::Kind::silence: return std::nullopt;
    }
    return std::nullopt;
  }
};

// The thread starts before the server is moved onto it. The server has no parent, so it is deleted
// on that thread once the thread finishes.
FakeModelServer::FakeModelServer() : state_(std::make_shared<State>()), thread_(std::make_unique<QThread>()) {
  thread_->setObjectName(u"fake model server"_s);
  thread_->start();
  server_ = new QTcpServer;
  server_->moveToThread(thread_.get());
  QObject::connect(thread_.get(), &QThread::finished, server_, &QObject::deleteLater);
  const std::shared_ptr<State> state = state_;
  QTcpServer* server = server_;
  QObject::connect(server, &QTcpServer::newConnection, server, [server, state] {
    while (QTcpSocket* socket = server->nextPendingConnection()) {
      {
        std::lock_guard lock(state->mutex);
        ++state->connections;
      }
      auto buffer = std::make_shared<QByteArray>();
      // Each socket deletes itself on disconnect. The buffer lives as long as the readyRead lambda
      // that holds it.
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer, state] {
        buffer->append(socket->readAll());
        // One read may carry part of a request or several requests. Every whole one is answered in
        // order, and a partial tail waits in buffer for more data.
        while (const std::optional<HttpRequest> request = takeRequest(*buffer)) {
          std::chrono::milliseconds delay{0};
          const std::optional<QByteArray> bytes = state->answer(*request, delay);
          if (!bytes) continue;
          // Delayed on the socket's own timer, which is dropped if the socket is deleted first.
          // Replies with different delays can therefore go out in a different order.
          QTimer::singleShot(delay, socket, [socket, bytes] { socket->write(*bytes); });
        }
      });
    }
  });
  // A blocking queued call: listen runs on the server thread, and the constructor returns only
  // once port_ is set. Port 0 lets the system choose a free port.
  QMetaObject::invokeMethod(
      server, [this, server] {
        server->listen(QHostAddress::LocalHost, 0);
        port_ = server->serverPort();
      },
      Qt::BlockingQueuedConnection);
}

// quit makes the thread emit finished, which deletes the server; wait makes sure that has happened
// before the members go.
FakeModelServer::~FakeModelServer() {
  thread_->quit();
  thread_->wait();
}

QString FakeModelServer::address() const { return u"http://127.0.0.1:%1"_s.arg(port_); }

// times becomes the rule's usesLeft: a negative count never runs out, and 0 adds a rule that never
// answers.
void FakeModelServer::on(const QString& pattern, Reply reply, int times) {
  std::lock_guard lock(state_->mutex);
  // Dot-all lets . match newlines in multi-line prompts.
  state_->rules.push_back({QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption), std::move(reply), times});
}

// Compared with the characters of instructions plus prompt.
void FakeModelServer::setContextLimit(int characters) {
  std::lock_guard lock(state_->mutex);
  state_->contextLimit = characters;
}

void FakeModelServer::setModels(QStringList ids) {
  std::lock_guard lock(state_->mutex);
  state_->models = std::move(ids);
}

void FakeModelServer::setModelListSilent(bool silent) {
  std::lock_guard lock(state_->mutex);
  state_->modelListSilent = silent;
}

// Returns a copy taken under the lock, so the server can keep recording while the caller reads.
std::vector<FakeModelServer::Request> FakeModelServer::requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests;
}

int FakeModelServer::requestsMatching(const QString& pattern) const {
  const QRegularExpression expression(pattern, QRegularExpression::DotMatchesEverythingOption);
  int count = 0;
  // Counts recorded chat requests whose last message matches, using the same dot-all option as on.
  for (const Request& request : requests()) count += expression.match(request.prompt).hasMatch() ? 1 : 0;
  return count;
}

int FakeModelServer::connections() const {
  std::lock_guard lock(state_->mutex);
  // Counts accepted connections, not requests; a keep-alive client sends many requests over one.
  return state_->connections;
}
