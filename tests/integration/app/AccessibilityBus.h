#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// A program's windows as an assistive tool reads and works them: over the
// accessibility bus (AT-SPI) that the session bus names.
class AccessibilityBus {
 public:
  // One accessible object of an application on the bus.
  struct Node {
    QString service;
    QString path;
  };

  AccessibilityBus();
  ~AccessibilityBus();

  AccessibilityBus(const AccessibilityBus&) = delete;
  AccessibilityBus& operator=(const AccessibilityBus&) = delete;

  bool isConnected() const { return bus_.isConnected(); }

  // The first object named `name`, in tree order, among what the application
  // named `application` shows, and inside the first shown object named
  // `within` when that is given; none while nothing shown has that name.
  std::optional<Node> shownNamed(const QString& application, const QString& name, const QString& within = {});
  QStringList actionsOf(const Node& node);
  // Asks for the action named `action`: the application's answer, or none
  // when the object does not offer it or the application did not answer
  // within `answerLimit`.
  std::optional<bool> act(const Node& node, const QString& action,
                          std::chrono::milliseconds answerLimit = std::chrono::seconds(5));

 private:
  std::optional<Node> application(const QString& name);
  std::optional<Node> shownNamedWithin(const Node& node, const QString& name, int depth);
  QList<Node> childrenOf(const Node& node);
  QString nameOf(const Node& node);
  bool isShown(const Node& node);

  QDBusConnection bus_;
};
