#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The library window's one feedback line under its cards, shared by the
// cards: the last outcome of a job or an action, and whether it is a
// failure, which is shown in a warning look. Main thread only.
class LibraryFeedback : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("part of the library window's state")
  Q_PROPERTY(QString text READ text NOTIFY changed)
  Q_PROPERTY(bool isWarning READ isWarning NOTIFY changed)
  Q_PROPERTY(bool isShown READ isShown NOTIFY changed)

 public:
  using QObject::QObject;

  const QString& text() const { return text_; }
  bool isWarning() const { return isWarning_; }
  bool isShown() const { return !text_.isEmpty(); }

  void showSuccess(const QString& text);
  // Shown as "⚠️ " followed by `reason`.
  void showFailure(const QString& reason);
  void clear();

 signals:
  void changed();

 private:
  void set(const QString& text, bool isWarning);

  QString text_;
  bool isWarning_ = false;
};
