/*
 * Base for the control bar's adaptors: it holds the application model weakly and turns the model's
 * notifications into two signals of its own. setModel accepts only an AppViewModel. It drops every
 * connection from the old model, its shortcut manager and its presentation overlay, then connects
 * the new one and emits both signals so views re-read everything. Parameterless signals of the
 * model and the overlay become changed, except the four level-meter signals, which become
 * metersChanged.
 */
#include "ui/controlbar/ModelViewState.h"

#include "model/AppViewModel.h"
#include "model/shortcuts/ShortcutManager.h"
#include "overlay/presentation/PresentationOverlayController.h"

#include <QMetaMethod>

namespace {

bool isMeterSignal(const QMetaMethod& signal) {
  const QByteArray name = signal.name();
  return name == "systemAudioBarsChanged" || name == "micAudioBarsChanged" || name == "systemAudioLevelChanged" ||
         name == "micAudioLevelChanged";
}

// Every notify signal of `sender` reaches `changed`, the meters `metersChanged`.
void connectAllNotifications(QObject& sender, ModelViewState& receiver) {
  const QMetaObject& senderMeta = *sender.metaObject();
  const QMetaObject& receiverMeta = *receiver.metaObject();
  const QMetaMethod changed = receiverMeta.method(receiverMeta.indexOfSignal("changed()"));
  const QMetaMethod metersChanged = receiverMeta.method(receiverMeta.indexOfSignal("metersChanged()"));
  // Starting past QObject's own methods skips signals such as destroyed; only parameterless
  // signals are taken, matching the two target signals.
  for (int i = QObject::staticMetaObject.methodCount(); i < senderMeta.methodCount(); ++i) {
    const QMetaMethod method = senderMeta.method(i);
    if (method.methodType() != QMetaMethod::Signal || method.parameterCount() != 0) continue;
    QObject::connect(&sender, method, &receiver, isMeterSignal(method) ? metersChanged : changed);
  }
}

}  // namespace

ModelViewState::ModelViewState(QObject* parent) : QObject(parent) {}

QObject* ModelViewState::modelObject() const { return model_; }

QString ModelViewState::shortcutLabel(ShortcutAction action) const {
  return model_ ? model_->shortcutManager().shortcutLabel(action) : QString();
}

void ModelViewState::setModel(QObject* model) {
  AppViewModel* viewModel = qobject_cast<AppViewModel*>(model);
  // Setting the same model again, or a non-model while none is set, changes nothing and emits
  // nothing.
  if (viewModel == model_) return;
  if (model_) {
    disconnect(model_, nullptr, this, nullptr);
    disconnect(&model_->shortcutManager(), nullptr, this, nullptr);
    disconnect(&model_->presentationOverlay(), nullptr, this, nullptr);
  }
  model_ = viewModel;
  forwardNotifications();
  emit changed();
  emit metersChanged();
}

void ModelViewState::forwardNotifications() {
  if (!model_) return;
  connectAllNotifications(*model_, *this);
  // Tooltips name the current shortcuts.
  connect(&model_->shortcutManager(), &ShortcutManager::bindingsChanged, this, &ModelViewState::changed);
  // The overlay's switches change from its palette too, without the model.
  connectAllNotifications(model_->presentationOverlay(), *this);
}
