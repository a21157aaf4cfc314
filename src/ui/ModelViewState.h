#pragma once

#include "model/AppViewModel.h"
#include "model/shortcuts/ShortcutAction.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <initializer_list>
#include <type_traits>

// The common part of every view adaptor of the application model. A view
// sets `model` to the model its window or panel was given; the adaptor then
// announces what it reads, and only that: `followModel` names the
// notifications, each announced as `changed` or as a signal (or member) of
// the adaptor's own. `changed` also means that everything the adaptor shows
// may differ: the model was set, or the language switched, which changes
// every text. Level meters, which change many times a second, are announced
// apart as `metersChanged`. Main thread only.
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
  // Lets go of what the adaptor made for `model`, which is being replaced;
  // what followModel named is let go of by itself.
  virtual void leaveModel(AppViewModel& model);

  template <typename Sender>
  void follow(Sender& sender, std::initializer_list<void (Sender::*)()> notifications) {
    follow(sender, notifications, &ModelViewState::changed);
  }
  // Each of `notifications` runs `reaction`, a signal or member of the adaptor.
  template <typename Sender, typename Adaptor>
  void follow(Sender& sender, std::initializer_list<void (Sender::*)()> notifications, void (Adaptor::*reaction)()) {
    static_assert(std::is_base_of_v<ModelViewState, Adaptor>);
    auto* adaptor = static_cast<Adaptor*>(this);
    for (const auto notification : notifications) connections_.append(connect(&sender, notification, adaptor, reaction));
  }
  template <typename Sender>
  void followMeters(Sender& sender, std::initializer_list<void (Sender::*)()> notifications) {
    follow(sender, notifications, &ModelViewState::metersChanged);
  }
  // The help texts name the shortcuts as bound now.
  void followShortcuts(AppViewModel& model);

 private:
  QPointer<AppViewModel> model_;
  QList<QMetaObject::Connection> connections_;
};
