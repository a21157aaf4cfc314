#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppViewModel;

// The common part of the settings window's adaptors of the application
// model. A view sets `model` to the model its window was given; each adaptor
// then listens to the signals of exactly what it reads. Main thread only.
class SettingsViewState : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QObject* model READ modelObject WRITE setModel NOTIFY modelChanged)

 public:
  explicit SettingsViewState(QObject* parent = nullptr);

  QObject* modelObject() const;
  // Anything but an application model counts as none.
  void setModel(QObject* model);

 signals:
  // Everything the adaptor shows may differ: its views read it all again.
  void modelChanged();

 protected:
  // Null until a view sets the model: every reader must allow for that.
  AppViewModel* model() const { return model_; }
  // Connects what the adaptor reads of `model`, with `context` as the
  // receiver's context so the links end when the model is replaced.
  virtual void watch(AppViewModel& model, QObject& context) = 0;

 private:
  QPointer<AppViewModel> model_;
  QObject* links_ = nullptr;
};
