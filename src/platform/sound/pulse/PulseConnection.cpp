/*
 * Owns a threaded mainloop and one context on it. connect() starts the loop, creates the context
 * and blocks in waitFor() until the context is ready or has failed. The other waits build on
 * waitFor(): it sleeps on the loop's condition until a callback calls signal() or a timer on the
 * loop fires. The destructor disconnects the context under the lock, then stops and frees the
 * loop.
 */
#include "platform/sound/pulse/PulseConnection.h"

#include "core/Localization.h"

#include <pulse/pulseaudio.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

pa_usec_t microseconds(std::chrono::milliseconds limit) {
  return static_cast<pa_usec_t>(std::chrono::microseconds(limit).count());
}

}  // namespace

PulseConnection::PulseConnection(QString server) : server_(std::move(server)) {}

PulseConnection::~PulseConnection() {
  // Nothing to undo when connect() never made a loop.
  if (!mainloop_) return;
  {
    Lock lock(*this);
    if (context_) {
      // Removing the state callback first keeps the disconnect's state change from calling
      // signal() on an object being destroyed.
      pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_context_disconnect(context_);
      pa_context_unref(context_);
    }
  }
  // Stopping comes after the Lock's scope, since libpulse requires the loop to be unlocked for
  // pa_threaded_mainloop_stop.
  pa_threaded_mainloop_stop(mainloop_);
  pa_threaded_mainloop_free(mainloop_);
}

PulseConnection::Lock::Lock(const PulseConnection& connection) : mainloop_(connection.mainloop_) {
  pa_threaded_mainloop_lock(mainloop_);
}

PulseConnection::Lock::~Lock() { pa_threaded_mainloop_unlock(mainloop_); }

bool PulseConnection::connect(std::chrono::milliseconds limit, QString& error) {
  const QString unreachable = QStringLiteral("PulseAudio server not reachable: %1");
  mainloop_ = pa_threaded_mainloop_new();
  // A loop that was made but failed to start stays in mainloop_ for the destructor.
  if (!mainloop_ || pa_threaded_mainloop_start(mainloop_) < 0) {
    error = unreachable.arg(QStringLiteral("cannot start the client's event loop"));
    return false;
  }
  // The lock is held to the end of connect(); waitFor() gives it up while it sleeps so the loop
  // can run callbacks.
  Lock lock(*this);
  context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), AppBrand::fullName.toUtf8().constData());
  if (!context_) {
    error = unreachable.arg(QStringLiteral("cannot create a client context"));
    return false;
  }
  pa_context_set_state_callback(
      context_, [](pa_context*, void* self) { static_cast<PulseConnection*>(self)->signal(); }, this);
  // A screen recorder has no business starting a sound server of its own.
  const QByteArray server = server_.toUtf8();
  // An empty server name passes null, leaving the choice to libpulse.
  if (pa_context_connect(context_, server_.isEmpty() ? nullptr : server.constData(), PA_CONTEXT_NOAUTOSPAWN,
                         nullptr) < 0) {
    error = unreachable.arg(lastError());
    return false;
  }
  // Settling means ready or any failed state; the check below tells the two apart.
  const bool settled = waitFor(limit, [this] {
    const pa_context_state_t state = pa_context_get_state(context_);
    return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
  });
  if (!settled) {
    error = unreachable.arg(noAnswerWithin(limit));
    return false;
  }
  if (pa_context_get_state(context_) != PA_CONTEXT_READY) {
    error = unreachable.arg(lastError());
    return false;
  }
  return true;
}

std::unique_ptr<PulseConnection> PulseConnection::open(const QString& server, std::chrono::milliseconds limit,
                                                       QString& error) {
  auto connection = std::make_unique<PulseConnection>(server);
  if (!connection->connect(limit, error)) return nullptr;
  return connection;
}

QString PulseConnection::lastError() const {
  // Without a context there is no error number to read, so an internal error is reported.
  return QString::fromUtf8(pa_strerror(context_ ? pa_context_errno(context_) : PA_ERR_INTERNAL));
}

QString PulseConnection::noAnswerWithin(std::chrono::milliseconds limit) {
  return tr(u"%1ms 안에 응답 없음"_s, u"no answer within %1 ms"_s).arg(limit.count());
}

bool PulseConnection::waitFor(std::chrono::milliseconds limit, const std::function<bool()>& done) {
  // A condition already true returns at once, without arming a timer.
  if (done()) return true;
  struct Timer {
    pa_threaded_mainloop* mainloop;
    bool expired = false;
  } timer{mainloop_};
  // The deadline is on the loop's realtime clock; a limit of 2000 ms puts it 2,000,000 µs ahead.
  pa_time_event* event = pa_context_rttime_new(
      context_, pa_rtclock_now() + microseconds(limit),
      [](pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
        auto* timer = static_cast<Timer*>(data);
        timer->expired = true;
        pa_threaded_mainloop_signal(timer->mainloop, 0);
      },
      &timer);
  bool finished = done();
  // pa_threaded_mainloop_wait releases the lock while asleep; each wake-up, from signal() or the
  // timer, checks again.
  while (!finished && !timer.expired) {
    pa_threaded_mainloop_wait(mainloop_);
    finished = done();
  }
  // The event is freed under the lock before returning, so its callback cannot touch the Timer on
  // this stack frame afterwards.
  pa_threaded_mainloop_get_api(mainloop_)->time_free(event);
  return finished;
}

void PulseConnection::signal() { pa_threaded_mainloop_signal(mainloop_, 0); }

bool PulseConnection::waitUntilReady(pa_stream* stream, std::chrono::milliseconds limit, QString& reason) {
  const bool settled = waitFor(limit, [stream] {
    const pa_stream_state_t state = pa_stream_get_state(stream);
    return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
  });
  if (settled && pa_stream_get_state(stream) == PA_STREAM_READY) return true;
  // Settled but not ready means the stream failed and the context says why; not settled means the
  // limit passed.
  reason = settled ? lastError() : noAnswerWithin(limit);
  return false;
}

pa_buffer_attr PulseConnection::recordBuffering(uint64_t fragmentUsec, const pa_sample_spec& format) {
  pa_buffer_attr buffering{};
  // (uint32_t)-1 leaves these to the server; 10000 µs of 48 kHz stereo float sets fragsize to 3840
  // bytes.
  buffering.maxlength = buffering.tlength = buffering.prebuf = buffering.minreq = static_cast<uint32_t>(-1);
  buffering.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(fragmentUsec, &format));
  return buffering;
}

void PulseConnection::releaseStream(pa_stream*& stream) {
  if (!stream) return;
  pa_stream_set_state_callback(stream, nullptr, nullptr);
  pa_stream_set_read_callback(stream, nullptr, nullptr);
  pa_stream_set_write_callback(stream, nullptr, nullptr);
  // Only a stream that is creating or ready needs disconnecting.
  if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) pa_stream_disconnect(stream);
  pa_stream_unref(stream);
  stream = nullptr;
}

bool PulseConnection::await(pa_operation* operation, std::chrono::milliseconds limit) {
  if (!operation) return false;
  const bool finished =
      waitFor(limit, [operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
  // Cancelling keeps a late callback from writing into data that lives on the caller's stack, as
  // serverInfo's Query does.
  if (!finished) pa_operation_cancel(operation);
  const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
  pa_operation_unref(operation);
  return done;
}

std::optional<PulseServerInfo> PulseConnection::serverInfo(std::chrono::milliseconds limit, QString& error) {
  struct Query {
    PulseConnection* connection;
    std::optional<PulseServerInfo> answer;
  } query{this, std::nullopt};
  pa_operation* operation = pa_context_get_server_info(
      context_,
      [](pa_context*, const pa_server_info* info, void* data) {
        auto* query = static_cast<Query*>(data);
        // info is null on failure, and the callback signals either way so the wait ends early.
        if (info) query->answer = PulseServerInfo{QString::fromUtf8(info->default_sink_name)};
        query->connection->signal();
      },
      &query);
  if (!await(operation, limit) || !query.answer) {
    // A context still good means the server only failed to answer in time; otherwise the context's
    // error explains it.
    const bool timedOut = PA_CONTEXT_IS_GOOD(pa_context_get_state(context_));
    error = tr(u"소리 서버가 자기 정보를 알려 주지 않았습니다 (%1)."_s, u"The sound server did not describe itself (%1)."_s)
                .arg(timedOut ? noAnswerWithin(limit) : lastError());
    return std::nullopt;
  }
  return query.answer;
}
