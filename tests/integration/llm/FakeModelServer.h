#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <vector>

class QThread;
class QTcpServer;

// A local model server for tests: the OpenAI-compatible chat-completions API
// over HTTP on a free loopback port, served from a thread of its own. It
// answers from a script of rules chosen by the prompt, refuses prompts
// longer than its context limit the way llama.cpp's server does, and fails,
// delays or stays silent on demand. Every chat request is recorded.
class FakeModelServer {
 public:
  struct Reply {
    enum class Kind {
      answer,    // 200 with the text as the first choice
      overflow,  // 400 with llama.cpp's context error
      failure,   // 500 with a plain server error
      raw,       // the status and body as given
      redirect,  // 307 to the text as location
      silence,   // reads the request and never answers
    };
    Kind kind = Kind::answer;
    QString text;  // "$1" … "$9" stand for the rule's captured groups
    int status = 200;
    QByteArray body;
    std::chrono::milliseconds delay{0};

    static Reply answer(QString text, std::chrono::milliseconds delay = {}) { return {Kind::answer, std::move(text), 200, {}, delay}; }
    static Reply overflow() { return {Kind::overflow, {}, 400, {}, {}}; }
    static Reply failure() { return {Kind::failure, {}, 500, {}, {}}; }
    static Reply raw(int status, QByteArray body) { return {Kind::raw, {}, status, std::move(body), {}}; }
    static Reply redirect(QString location) { return {Kind::redirect, std::move(location), 307, {}, {}}; }
    static Reply silence() { return {Kind::silence, {}, 0, {}, {}}; }
  };

  struct Request {
    QString model;
    QString instructions;  // the system message
    QString prompt;        // the user message
    double temperature = -1;
    int messages = 0;
    bool streamed = true;
    bool hasTokenLimit = false;
  };

  FakeModelServer();
  ~FakeModelServer();

  FakeModelServer(const FakeModelServer&) = delete;
  FakeModelServer& operator=(const FakeModelServer&) = delete;

  QString address() const;  // "http://127.0.0.1:<port>"
  quint16 port() const { return port_; }

  // Answers for prompts matching the pattern (a regular expression, "." also
  // matching line feeds); the first rule that matches and has uses left
  // wins, a negative count never runs out. A prompt no rule takes fails.
  void on(const QString& pattern, Reply reply, int times = -1);
  // Prompts whose instructions and prompt together have more characters
  // overflow; 0 is no limit.
  void setContextLimit(int characters);
  void setModels(QStringList ids);
  // The model list is never answered.
  void setModelListSilent(bool silent);

  std::vector<Request> requests() const;
  int requestsMatching(const QString& pattern) const;
  // Connections accepted so far, model-list requests included.
  int connections() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::unique_ptr<QThread> thread_;
  QTcpServer* server_ = nullptr;  // lives in thread_
  quint16 port_ = 0;
};
