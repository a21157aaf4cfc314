#pragma once

#include "platform/sound/pulse/ApplicationStreamMix.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <set>

class PulseConnection;
struct pa_context;
struct pa_operation;
struct pa_sink_input_info;
struct pa_stream;

// Records every application stream that plays to one output, each on a
// record stream of its own that PulseAudio feeds with that stream's sound as
// it goes into the output, before the output's volume and mute (a monitor of
// one sink-input): the level the application plays at, whatever the speakers
// are set to. Streams of this program's own routing (marked with
// SoundServerControl::ownStreamProperty) are left out. What comes in goes to
// an ApplicationStreamMix.
//
// The server ends such a record stream when its application stream ends or
// moves to another output; a new application stream, or one moved here, is
// found through refresh(), which the owner calls on every change of the
// server's application streams.
//
// Everything runs with the connection's loop lock held, on the loop's thread
// except close().
class PulseApplicationStreams {
 public:
  PulseApplicationStreams(PulseConnection& connection, ApplicationStreamMix& mix);
  ~PulseApplicationStreams();

  PulseApplicationStreams(const PulseApplicationStreams&) = delete;
  PulseApplicationStreams& operator=(const PulseApplicationStreams&) = delete;

  // Records the application streams of that output from now on, and none
  // of any other.
  void follow(const QString& sinkName);
  // Looks again at the server's application streams.
  void refresh();
  // Ends every record stream and forgets the output.
  void close();
  // Lets go of record streams the server has ended (their sound is in the mix).
  void releaseEnded();

 private:
  struct Capture {
    PulseApplicationStreams* owner = nullptr;
    ApplicationStreamMix::StreamID id = 0;
    pa_stream* stream = nullptr;
    bool ended = false;
  };

  void cancelListing();
  void listApplications();
  void listed(const pa_sink_input_info* info, int eol);
  void record(uint32_t sinkInput);
  void readAvailable(Capture& capture);
  void stateChanged(Capture& capture);

  PulseConnection& connection_;
  ApplicationStreamMix& mix_;
  QString monitorName_;
  uint32_t sinkIndex_;
  bool sinkKnown_ = false;
  pa_operation* pending_ = nullptr;  // finding the output, or listing its streams
  bool listAgain_ = false;
  std::set<uint32_t> listedNow_;
  // By the application stream (sink-input) they record.
  std::map<uint32_t, std::unique_ptr<Capture>> captures_;
  ApplicationStreamMix::StreamID nextID_ = 1;
};
