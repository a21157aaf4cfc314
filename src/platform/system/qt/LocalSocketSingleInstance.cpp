#include "platform/system/qt/LocalSocketSingleInstance.h"

#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray activateRequest = "activate\n"_ba;
// A running instance answers at once; one that does not within this time is
// hung, and waiting longer would only hang the new launch too.
constexpr int answerLimitMs = 3000;

}  // namespace

LocalSocketSingleInstance::LocalSocketSingleInstance(QString socketPath) : socketPath_(std::move(socketPath)) {}

LocalSocketSingleInstance::~LocalSocketSingleInstance() { delete server_; }

QString LocalSocketSingleInstance::defaultSocketPath() {
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u"/brivora-"_s +
         QString::number(getuid()) + u".socket"_s;
}

SingleInstance::Role LocalSocketSingleInstance::claim() {
  if (askRunningInstanceToActivate()) return Role::handedOver;
  if (listen()) return Role::running;
  // Another launch may have started listening between our attempt and ours.
  if (askRunningInstanceToActivate()) return Role::handedOver;
  // Nobody answers on the socket: a crashed instance left it behind.
  QLocalServer::removeServer(socketPath_);
  if (!listen()) {
    qWarning().noquote() << "Cannot make this the single running instance:" << server_->errorString();
  }
  return Role::running;
}

bool LocalSocketSingleInstance::askRunningInstanceToActivate() {
  QLocalSocket socket;
  socket.connectToServer(socketPath_);
  if (!socket.waitForConnected(answerLimitMs)) return false;
  socket.write(activateRequest);
  socket.waitForBytesWritten(answerLimitMs);
  // The running instance closes the connection once it has read the request.
  socket.waitForDisconnected(answerLimitMs);
  return true;
}

bool LocalSocketSingleInstance::listen() {
  if (!server_) {
    server_ = new QLocalServer;
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(server_, &QLocalServer::newConnection, server_, [this] { readRequests(); });
  }
  return server_->listen(socketPath_);
}

void LocalSocketSingleInstance::readRequests() {
  while (QLocalSocket* connection = server_->nextPendingConnection()) {
    QObject::connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
    const auto readRequest = [this, connection] {
      if (!connection->canReadLine()) return;
      const bool activate = connection->readLine() == activateRequest;
      connection->disconnectFromServer();
      if (activate && onActivationRequested) onActivationRequested();
    };
    QObject::connect(connection, &QLocalSocket::readyRead, connection, readRequest);
    // The line may have arrived with the connection.
    readRequest();
  }
}
