#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>

// The nginx RTMP ingest that scripts/test-services started for this run: its
// ports, its recordings and statistics, and a way to kill it and start it
// again.
namespace TestIngest {

uint16_t rtmpPort();
uint16_t rtmpsPort();          // TLS, a certificate for localhost and 127.0.0.1
uint16_t otherNameRtmpsPort(); // TLS, a certificate for another host name
QString testAuthorityFile();

// The body of its statistics page.
QByteArray statistics();

// The recordings of one stream key, oldest first (one per publish).
QStringList recordingsOf(const QString& key);

bool isUp();
// SIGKILL, then waits until its port refuses connections.
bool kill();
// Starts it again as the services script did; waits until it answers.
bool restart();

}  // namespace TestIngest

// A plain HTTP/1.0 GET on loopback; the body, or empty.
QByteArray httpGet(uint16_t port, const QByteArray& path, std::chrono::milliseconds limit);
// True when something accepts TCP connections on the loopback port.
bool acceptsConnections(uint16_t port);
