/*
 * Connects to the accessibility bus whose address the session bus reports, then walks AT-SPI
 * objects through blocking D-Bus calls: the registry root lists applications, GetChildren descends
 * the tree, Properties.Get reads names and action counts, GetState separates shown objects from
 * hidden ones, and DoAction invokes an action by its index. Searches run depth first and only
 * through shown objects, so a hidden control and everything beneath it are never found.
 */
#include "AccessibilityBus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

using namespace Qt::StringLiterals;

namespace {

// The named connection lets the destructor close exactly this connection.
const QString connectionName = u"brivora-accessibility-bus"_s;
const QString accessible = u"org.a11y.atspi.Accessible"_s;
const QString actionInterface = u"org.a11y.atspi.Action"_s;
const QString properties = u"org.freedesktop.DBus.Properties"_s;
// AT-SPI's state bit of an object drawn on the screen.
constexpr int showingState = 25;
// Deeper than any window of the program nests its controls.
constexpr int depthLimit = 40;
// Limit for each D-Bus call, in milliseconds, unless act is given its own.
constexpr int answerLimitMs = 5000;

QString accessibilityBusAddress() {
  const QDBusMessage reply = QDBusConnection::sessionBus().call(
      QDBusMessage::createMethodCall(u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.a11y.Bus"_s, u"GetAddress"_s),
      QDBus::Block, answerLimitMs);
  // An error reply gives an empty address, so no connection is made and isConnected() reports
  // false.
  return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toString() : QString();
}

}  // namespace

AccessibilityBus::AccessibilityBus()
    : bus_(QDBusConnection::connectToBus(accessibilityBusAddress(), connectionName)) {}

// Closing the named connection means a later AccessibilityBus does not get this old one back under
// the same name.
AccessibilityBus::~AccessibilityBus() { QDBusConnection::disconnectFromBus(connectionName); }

std::optional<AccessibilityBus::Node> AccessibilityBus::shownNamed(const QString& application, const QString& name,
                                                                   const QString& within) {
  std::optional<Node> root = this->application(application);
  // Narrowing to `within` first makes the second search look only below that object; if `within`
  // is not found, the result is empty.
  if (root && !within.isEmpty()) root = shownNamedWithin(*root, within, 0);
  return root ? shownNamedWithin(*root, name, 0) : std::nullopt;
}

QStringList AccessibilityBus::actionsOf(const Node& node) {
  QDBusMessage ask = QDBusMessage::createMethodCall(node.service, node.path, properties, u"Get"_s);
  ask << actionInterface << u"NActions"_s;
  const QDBusMessage count = bus_.call(ask, QDBus::Block, answerLimitMs);
  // A failed count reply means no actions; the count comes wrapped in a variant inside the
  // Properties reply, hence the QDBusVariant unwrap.
  if (count.type() != QDBusMessage::ReplyMessage) return {};
  QStringList names;
  const int actions = count.arguments().value(0).value<QDBusVariant>().variant().toInt();
  for (int index = 0; index < actions; ++index) {
    QDBusMessage name = QDBusMessage::createMethodCall(node.service, node.path, actionInterface, u"GetName"_s);
    name << index;
    // A failed GetName still appends an empty name, keeping each name at its action's index, which
    // act relies on.
    names << bus_.call(name, QDBus::Block, answerLimitMs).arguments().value(0).toString();
  }
  return names;
}

std::optional<bool> AccessibilityBus::act(const Node& node, const QString& action,
                                          std::chrono::milliseconds answerLimit) {
  // DoAction takes an index, so the name is looked up in the listed actions first; if names
  // repeat, the first one wins.
  const qsizetype index = actionsOf(node).indexOf(action);
  if (index < 0) return std::nullopt;
  QDBusMessage ask = QDBusMessage::createMethodCall(node.service, node.path, actionInterface, u"DoAction"_s);
  ask << static_cast<int>(index);
  // The caller's limit replaces the default; a timeout or error reply gives none, not false.
  const QDBusMessage answer = bus_.call(ask, QDBus::Block, static_cast<int>(answerLimit.count()));
  if (answer.type() != QDBusMessage::ReplyMessage) return std::nullopt;
  return answer.arguments().value(0).toBool();
}

std::optional<AccessibilityBus::Node> AccessibilityBus::application(const QString& name) {
  // The registry's root holds every application on the bus.
  for (const Node& candidate : childrenOf({u"org.a11y.atspi.Registry"_s, u"/org/a11y/atspi/accessible/root"_s}))
    if (nameOf(candidate) == name) return candidate;
  return std::nullopt;
}

std::optional<AccessibilityBus::Node> AccessibilityBus::shownNamedWithin(const Node& node, const QString& name,
                                                                         int depth) {
  // Descent ends after depthLimit levels below the starting object.
  if (depth > depthLimit) return std::nullopt;
  for (const Node& child : childrenOf(node)) {
    // Hidden objects are skipped together with everything beneath them.
    if (!isShown(child)) continue;
    // A child's own name is checked before its descendants, and children are taken in the order
    // the application lists them.
    if (nameOf(child) == name) return child;
    if (std::optional<Node> found = shownNamedWithin(child, name, depth + 1)) return found;
  }
  return std::nullopt;
}

QList<AccessibilityBus::Node> AccessibilityBus::childrenOf(const Node& node) {
  const QDBusMessage reply =
      bus_.call(QDBusMessage::createMethodCall(node.service, node.path, accessible, u"GetChildren"_s), QDBus::Block,
                answerLimitMs);
  QList<Node> children;
  // A failed or empty reply reads as no children, which ends that branch of a search.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return children;
  // An array of (bus name, object path).
  const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
  list.beginArray();
  while (!list.atEnd()) {
    QString service;
    QDBusObjectPath path;
    list.beginStructure();
    list >> service >> path;
    list.endStructure();
    children.append({service, path.path()});
  }
  list.endArray();
  return children;
}

QString AccessibilityBus::nameOf(const Node& node) {
  QDBusMessage ask = QDBusMessage::createMethodCall(node.service, node.path, properties, u"Get"_s);
  ask << accessible << u"Name"_s;
  // The value comes wrapped in a variant; a failed call gives an empty name.
  return bus_.call(ask, QDBus::Block, answerLimitMs).arguments().value(0).value<QDBusVariant>().variant().toString();
}

bool AccessibilityBus::isShown(const Node& node) {
  const QDBusMessage reply =
      bus_.call(QDBusMessage::createMethodCall(node.service, node.path, accessible, u"GetState"_s), QDBus::Block,
                answerLimitMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  // Two words of state bits.
  const auto words = qdbus_cast<QList<uint>>(reply.arguments().constFirst());
  // The showing bit lies below 32, so only the first of the two words needs checking; an empty
  // list reads as not shown.
  return !words.isEmpty() && (words.constFirst() & (1u << showingState)) != 0;
}
