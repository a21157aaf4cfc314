#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct pa_buffer_attr;
struct pa_context;
struct pa_operation;
struct pa_sample_spec;
struct pa_stream;
struct pa_threaded_mainloop;

struct PulseServerInfo {
  QString defaultSinkName;  // empty when the server has no output
};

// One client connection to the PulseAudio server, running on a threaded
// mainloop of its own. libpulse calls back on the loop's thread with the
// loop's lock held; any other thread holds a Lock while it touches the
// context or anything made from it. Whatever is made from the context (a
// stream, a callback's user data) must be released before the connection.
class PulseConnection {
 public:
  // An empty server means libpulse's own choice: PULSE_SERVER, then the
  // user's server.
  explicit PulseConnection(QString server = {});
  ~PulseConnection();

  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;

  class Lock {
   public:
    explicit Lock(const PulseConnection& connection);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    pa_threaded_mainloop* mainloop_;
  };

  // Connects within `limit`; never starts a server. Called once, without the
  // lock.
  bool connect(std::chrono::milliseconds limit, QString& error);
  // A new connection, connected within `limit`; none, with the reason, when
  // the server did not answer.
  static std::unique_ptr<PulseConnection> open(const QString& server, std::chrono::milliseconds limit,
                                               QString& error);

  pa_context* context() const { return context_; }
  // The context's last error, as text.
  QString lastError() const;
  // What to say when a wait of `limit` got no answer.
  static QString noAnswerWithin(std::chrono::milliseconds limit);

  // With the lock held, off the loop's thread, once connect() made the
  // context: waits until `done` holds or `limit` passes; false on time out.
  // Callbacks wake it through signal().
  bool waitFor(std::chrono::milliseconds limit, const std::function<bool()>& done);
  // From a callback: wakes waitFor() to check again.
  void signal();
  // With the lock held: waits for an operation whose callback calls
  // signal(), and cancels it past `limit` (its callback then never runs).
  // Takes over the operation; false when it is null or did not finish.
  bool await(pa_operation* operation, std::chrono::milliseconds limit);
  // With the lock held: waits until a stream whose state callback calls
  // signal() is ready. False, with the reason, when it failed or did not
  // settle within `limit`.
  bool waitUntilReady(pa_stream* stream, std::chrono::milliseconds limit, QString& reason);
  // Buffering left to the server but for the size of the fragments a record
  // stream delivers, in microseconds of `format`.
  static pa_buffer_attr recordBuffering(uint64_t fragmentUsec, const pa_sample_spec& format);
  // With the lock held: detaches a stream's callbacks, disconnects and
  // releases it, and clears the pointer. Nothing when it is null.
  static void releaseStream(pa_stream*& stream);

  // With the lock held.
  std::optional<PulseServerInfo> serverInfo(std::chrono::milliseconds limit, QString& error);

 private:
  const QString server_;
  pa_threaded_mainloop* mainloop_ = nullptr;
  pa_context* context_ = nullptr;
};
