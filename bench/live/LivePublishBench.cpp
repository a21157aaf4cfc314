// What publishing a live stream costs the client: a 1920x1080 30 fps H.264
// stream at 4500 kb/s with 128 kb/s AAC, handed over in real time to the
// local nginx RTMP ingest, as the live encoder would. Prints the CPU time of
// the client's queue thread per second of stream, the whole process's, the
// largest backlog of bytes waiting to be written, and, side by side, the CPU
// of the ffmpeg tool publishing the same file (-re -c copy).
//
//   live_publish_bench [seconds]        (60 by default)
//
// Needs the nginx of scripts/test-services:
//   d=$(mktemp -d /tmp/bt.XXXXXX); scripts/test-services start $d nginx; . $d/env
//   build/bench/live_publish_bench; scripts/test-services stop $d
#include "StreamFeeder.h"
#include "TestStream.h"
#include "live/RTMPPublisherClient.h"
#include "platform/net/posix/SocketConnector.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace std::chrono_literals;

namespace {

double seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

double cpuOf(const rusage& usage) { return seconds(usage.ru_utime) + seconds(usage.ru_stime); }

// CPU seconds of this process's threads whose name is `name`.
double threadCpu(const QByteArray& name) {
  double total = 0;
  const long ticks = sysconf(_SC_CLK_TCK);
  for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
    if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name) continue;
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    total += static_cast<double>(fields.value(11).toLongLong() + fields.value(12).toLongLong()) / ticks;
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const double length = argc > 1 ? std::atof(argv[1]) : 60.0;
  const int port = qEnvironmentVariableIntValue("BRIVORA_RTMP_PORT");
  if (port <= 0) {
    std::fprintf(stderr, "BRIVORA_RTMP_PORT is not set: start the nginx of scripts/test-services first\n");
    return 2;
  }

  const TestStreamFormat format{1920, 1080, 30, length, 60, 4500};
  std::printf("making %.0f s of 1920x1080 30 fps at 4500 kb/s with ffmpeg...\n", length);
  std::fflush(stdout);
  const QString file = testStreamFile(format);
  if (file.isEmpty()) {
    std::fprintf(stderr, "ffmpeg could not make the stream\n");
    return 1;
  }
  const auto tags = readFlvTags(file);
  std::printf("stream: %lld bytes, %.1f s\n", static_cast<long long>(QFile(file).size()),
              tags.empty() ? 0.0 : tags.back().timestampMs / 1000.0);

  const auto endpoint = RtmpEndpoint::parse(QStringLiteral("rtmp://127.0.0.1:%1/live").arg(port),
                                            QStringLiteral("bench-client"));
  RTMPPublisherClient client(*endpoint, std::make_shared<SocketConnector>());
  client.start();
  for (int i = 0; i < 500 && client.currentQuality().state != LiveSignalQuality::State::good; ++i) {
    std::this_thread::sleep_for(10ms);
  }
  if (client.currentQuality().state != LiveSignalQuality::State::good) {
    std::fprintf(stderr, "the ingest did not start the stream: %s\n",
                 client.currentQuality().label().toLocal8Bit().constData());
    return 1;
  }

  std::atomic<bool> sampling{true};
  std::atomic<int64_t> maxPending{0};
  std::atomic<int> congested{0};
  std::thread sampler([&] {
    while (sampling) {
      maxPending = std::max<int64_t>(maxPending, client.pendingSendBytes());
      if (client.currentQuality().state == LiveSignalQuality::State::congested) ++congested;
      std::this_thread::sleep_for(5ms);
    }
  });

  const double clientCpuBefore = threadCpu("ora.rtmp.client");
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  const auto begin = std::chrono::steady_clock::now();
  StreamFeeder feeder(client, tags, {.speed = 1, .width = 1920, .height = 1080, .fps = 30, .videoKbps = 4500});
  feeder.start();
  while (!feeder.finished()) std::this_thread::sleep_for(50ms);
  while (client.pendingSendBytes() > 0) std::this_thread::sleep_for(5ms);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  const double clientCpu = threadCpu("ora.rtmp.client") - clientCpuBefore;
  sampling = false;
  sampler.join();
  const int64_t sent = client.totalBytesSent();
  client.stop();

  const double streamSeconds = feeder.lastTimestampMs() / 1000.0;
  std::printf("\nclient: %d video and %d audio messages over %.1f s (%.1f s wall), %.0f kb/s on the wire\n",
              feeder.videoFramesSent(), feeder.audioFramesSent(), streamSeconds, wall,
              sent * 8.0 / 1000.0 / streamSeconds);
  std::printf("client queue thread CPU: %.3f s, %.2f ms per second of stream (%.3f%% of a core)\n", clientCpu,
              clientCpu * 1000.0 / streamSeconds, clientCpu * 100.0 / streamSeconds);
  std::printf("whole process CPU (with the feeder and the sampler): %.3f s, %.2f ms per second of stream\n",
              cpuOf(after) - cpuOf(before), (cpuOf(after) - cpuOf(before)) * 1000.0 / streamSeconds);
  std::printf("largest backlog waiting to be written: %lld bytes; congested samples: %d\n",
              static_cast<long long>(maxPending.load()), congested.load());

  // The standard tool, publishing the same file under another key.
  rusage childrenBefore{};
  getrusage(RUSAGE_CHILDREN, &childrenBefore);
  QProcess ffmpeg;
  ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                          QStringLiteral("error"), QStringLiteral("-re"), QStringLiteral("-i"), file,
                                          QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-f"),
                                          QStringLiteral("flv"),
                                          QStringLiteral("rtmp://127.0.0.1:%1/live/bench-ffmpeg").arg(port)});
  ffmpeg.waitForFinished(static_cast<int>(length * 1000 + 60'000));
  rusage childrenAfter{};
  getrusage(RUSAGE_CHILDREN, &childrenAfter);
  const double ffmpegCpu = cpuOf(childrenAfter) - cpuOf(childrenBefore);
  std::printf("ffmpeg -re -c copy to the same ingest: %.3f s CPU, %.2f ms per second of stream (exit %d)\n",
              ffmpegCpu, ffmpegCpu * 1000.0 / streamSeconds, ffmpeg.exitCode());
  return 0;
}
