#pragma once

#include "model/AppViewModel.h"
#include "model/shortcuts/ShortcutAction.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The common part of the views' adaptors of the application model. A view
// sets `model` to the model its panel was given; every published change of
// the model (and of its shortcuts and presentation overlay) is announced as
// `changed`, except the level meters, announced apart as `metersChanged`
// because they change many times a second. Holds no state of its own. Main
// thread only.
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

 private:
  void forwardNotifications();

  QPointer<AppViewModel> model_;
};
