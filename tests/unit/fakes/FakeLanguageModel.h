/*
 * Stands in for LanguageModel. Tests set its script, availability and endpoint, then read back the
 * recorded requests and how many availability checks were made. respond records the request and
 * copies the script under the lock, then runs it after releasing the lock, so a slow script does
 * not block other threads, and a script that calls back into this object does not deadlock on the
 * non-recursive mutex.
 */
#pragma once

#include "platform/llm/LanguageModel.h"

#include <QString>

#include <functional>
#include <mutex>
#include <vector>

// A language model that answers from a script and records every request.
// Without a script every request fails.
class FakeLanguageModel final : public LanguageModel {
 public:
  struct Request {
    QString instructions;
    QString prompt;
    double temperature = 0;
  };
  using Script = std::function<LanguageModelReply(const QString& prompt)>;

  // These are ready-made replies for scripts: an answer carrying text, a context overflow and a
  // failure, each with the outcome a caller branches on.
  static LanguageModelReply answer(const QString& text) { return {LanguageModelReply::Outcome::answered, text}; }
  static LanguageModelReply overflow() { return {LanguageModelReply::Outcome::contextOverflow, QStringLiteral("overflow")}; }
  static LanguageModelReply failure() { return {LanguageModelReply::Outcome::failed, QStringLiteral("failure")}; }

  void setScript(Script script) {
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
  }
  void setAvailability(LanguageModelAvailability availability) {
    std::lock_guard lock(mutex_);
    availability_ = availability;
  }
  void setEndpoint(LanguageModelEndpoint endpoint) {
    std::lock_guard lock(mutex_);
    endpoint_ = std::move(endpoint);
  }
  // Returns a copy taken under the lock, so a test can inspect it while respond runs on another
  // thread.
  std::vector<Request> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::vector<QString> prompts() const {
    std::vector<QString> all;
    for (const Request& request : requests()) all.push_back(request.prompt);
    return all;
  }
  int checks() const {
    std::lock_guard lock(mutex_);
    return checks_;
  }

  LanguageModelEndpoint endpoint() const override {
    std::lock_guard lock(mutex_);
    return endpoint_;
  }
  // This call ignores its callback and does not count. Only checkAvailability increments checks_,
  // so checks() reports how many fresh checks were made.
  LanguageModelAvailability availability(const QString&, std::function<void()>) override {
    std::lock_guard lock(mutex_);
    return availability_;
  }
  LanguageModelAvailability checkAvailability(const QString&) override {
    std::lock_guard lock(mutex_);
    ++checks_;
    return availability_;
  }
  LanguageModelReply respond(const QString& instructions, const QString& prompt, double temperature,
                             std::stop_token) override {
    Script script;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back({instructions, prompt, temperature});
      script = script_;
    }
    // A request with no script fails, but it is still recorded in requests().
    return script ? script(prompt) : failure();
  }

 private:
  // The mutex is mutable so the const getters can lock it, and every field below is read and
  // written only while it is held.
  mutable std::mutex mutex_;
  Script script_;
  LanguageModelAvailability availability_ = LanguageModelAvailability::available;
  LanguageModelEndpoint endpoint_{QStringLiteral("http://127.0.0.1:11434"), {}};
  std::vector<Request> requests_;
  int checks_ = 0;
};
