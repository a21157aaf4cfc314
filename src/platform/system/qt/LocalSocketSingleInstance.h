#pragma once

#include "platform/system/SingleInstance.h"

#include <QString>

class QLocalServer;

// The running instance listens on a local socket named after the user id,
// in the user's runtime folder; a later launch connects and sends one line.
class LocalSocketSingleInstance final : public SingleInstance {
 public:
  // By default the socket of this user's session.
  explicit LocalSocketSingleInstance(QString socketPath = defaultSocketPath());
  ~LocalSocketSingleInstance() override;

  Role claim() override;

  static QString defaultSocketPath();

 private:
  bool askRunningInstanceToActivate();
  bool listen();
  void readRequests();

  const QString socketPath_;
  QLocalServer* server_ = nullptr;
};
