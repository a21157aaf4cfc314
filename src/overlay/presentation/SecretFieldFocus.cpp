#include "overlay/presentation/SecretFieldFocus.h"

#include <QGuiApplication>
#include <QObject>
#include <QVariant>

namespace SecretFieldFocus {

namespace {

// The hiding echo modes of TextInput and QLineEdit, whose values agree.
enum EchoMode { noEcho = 1, password = 2, passwordEchoOnEdit = 3 };

}  // namespace

bool isTypingHidden() {
  // Only while one of our windows has the focus; another application's
  // fields are never ours to know.
  const QObject* focused = QGuiApplication::focusObject();
  if (!focused) return false;
  const QVariant echoMode = focused->property("echoMode");
  if (!echoMode.isValid()) return false;
  bool isNumber = false;
  const int mode = echoMode.toInt(&isNumber);
  return isNumber && (mode == noEcho || mode == password || mode == passwordEchoOnEdit);
}

}  // namespace SecretFieldFocus
