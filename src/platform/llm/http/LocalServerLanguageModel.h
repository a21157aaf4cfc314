#pragma once

#include "core/SerialQueue.h"
#include "platform/llm/LanguageModel.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// The language model of a local model server (llama.cpp's server, Ollama,
// LM Studio...) over its OpenAI-compatible HTTP API, on a loopback address
// only. The address and model are read afresh for every check and request,
// so a changed setting applies at once.
class LocalServerLanguageModel final : public LanguageModel {
 public:
  struct Limits {
    // The server runs on this computer: it answers the model list at once
    // or not at all.
    std::chrono::milliseconds check{3000};
    // One whole answer; a model on a computer without a graphics card may
    // take minutes, the first request also loads the model.
    std::chrono::milliseconds request{300000};
    // How long a known availability is reused before it is checked again.
    std::chrono::milliseconds freshFor{5000};
  };

  using EndpointSource = std::function<LanguageModelEndpoint()>;

  explicit LocalServerLanguageModel(EndpointSource endpoint);
  LocalServerLanguageModel(EndpointSource endpoint, Limits limits);
  // Waits for a running background check (bounded by its time limit).
  ~LocalServerLanguageModel() override;

  LanguageModelEndpoint endpoint() const override;
  LanguageModelAvailability availability(const QString& localeIdentifier, std::function<void()> changed) override;
  LanguageModelAvailability checkAvailability(const QString& localeIdentifier) override;
  LanguageModelReply respond(const QString& instructions, const QString& prompt, double temperature,
                             std::stop_token stop = {}) override;

 private:
  struct Check {
    LanguageModelAvailability availability = LanguageModelAvailability::noServer;
    QString model;  // the name to ask for, when available
  };
  // A caller of `availability` waiting for the running background check.
  struct Waiter {
    LanguageModelAvailability given;
    std::function<void()> changed;
  };
  struct Known {
    LanguageModelEndpoint endpoint;
    Check check;
    std::chrono::steady_clock::time_point at;
  };

  Check check(const LanguageModelEndpoint& endpoint) const;
  Check checkAndRemember(const LanguageModelEndpoint& endpoint);
  void refresh();

  const EndpointSource endpoint_;
  const Limits limits_;
  std::mutex mutex_;  // guards known_, refreshing_ and waiters_
  std::optional<Known> known_;
  bool refreshing_ = false;
  std::vector<Waiter> waiters_;
  // Declared last: stopped first, while the rest still exists.
  SerialQueue refresher_{"com.brivora.llm.availability"};
};
