#pragma once

#include "model/AppViewModel.h"
#include "model/shortcuts/ShortcutAction.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <initializer_list>

// The common part of the views' adaptors of the application model. A view
// sets `model` to the model its panel was given; the adaptor then announces
// as `changed` the notifications of what it reads (named in followModel),
// and the language switch, which changes every text. Level meters, which
// change many times a second, are announced apart as `metersChanged`. Holds
// no state of its own. Main thread only.
class ModelViewState : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QObject* model READ modelObject WRITE setModel NOTIFY changed)

 public:
  explicit ModelViewState(QObject* parent = nullptr);

  QObject* modelObject() const;
  // Anything but an application model counts as none.
  void setModel(QObject* model);

 signals:
  void changed();
  void metersChanged();

 protected:
  // Null until a view sets the model: every reader must allow for that.
  AppViewModel* model() const { return model_; }
  // The action's shortcut as bound now, for help texts; empty without a model.
  QString shortcutLabel(ShortcutAction action) const;

  // Names what the adaptor reads of `model`, with the calls below; made
  // again whenever the model is set.
  virtual void followModel(AppViewModel& model) = 0;
  template <typename Sender>
  void follow(Sender& sender, std::initializer_list<void (Sender::*)()> notifications) {
    for (const auto notification : notifications)
      connections_.append(connect(&sender, notification, this, &ModelViewState::changed));
  }
  template <typename Sender>
  void followMeters(Sender& sender, std::initializer_list<void (Sender::*)()> notifications) {
    for (const auto notification : notifications)
      connections_.append(connect(&sender, notification, this, &ModelViewState::metersChanged));
  }
  // The help texts name the shortcuts as bound now.
  void followShortcuts(AppViewModel& model);

 private:
  QPointer<AppViewModel> model_;
  QList<QMetaObject::Connection> connections_;
};
