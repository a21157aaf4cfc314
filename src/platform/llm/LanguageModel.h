#pragma once

#include <QString>

#include <functional>
#include <stop_token>

// Where the language model is: the local model server's address as
// configured and the model's name (empty: the first one the server lists).
struct LanguageModelEndpoint {
  QString address;
  QString model;

  bool operator==(const LanguageModelEndpoint&) const = default;
};

enum class LanguageModelAvailability {
  available,        // the server answers and lists the model
  addressNotLocal,  // not a loopback address: nothing is sent there
  noServer,         // nothing answers at the address
  modelMissing,     // a server answers but does not list the model, or lists none
};

struct LanguageModelReply {
  enum class Outcome {
    answered,
    contextOverflow,  // the prompt (with the answer) did not fit the model's context
    failed,           // anything else
  };

  Outcome outcome = Outcome::failed;
  // The answer; after a failure a short account of it, for diagnostics.
  QString text;
};

// A language model on this computer, asked one request at a time without
// conversation state.
class LanguageModel {
 public:
  virtual ~LanguageModel() = default;

  virtual LanguageModelEndpoint endpoint() const = 0;

  // The last known availability. Never blocks: when the answer is old it is
  // refreshed in the background, and `changed` is called on the check's
  // thread if that check answers otherwise than this call did (a view that
  // drew the old answer redraws). The locale is not checked: which languages
  // a local model writes is not known.
  virtual LanguageModelAvailability availability(const QString& localeIdentifier, std::function<void()> changed) = 0;

  // Asks the server now and remembers the answer. Blocks for at most the
  // availability check's time limit; never call it on the main thread.
  virtual LanguageModelAvailability checkAvailability(const QString& localeIdentifier) = 0;

  // One request: the instructions as the system message, the prompt as the
  // user message. Blocks until the answer, the request's time limit or a
  // stop request; never call it on the main thread.
  virtual LanguageModelReply respond(const QString& instructions, const QString& prompt, double temperature,
                                     std::stop_token stop = {}) = 0;
};
