#pragma once

#include "ui/ModelViewState.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// What the settings window's shortcuts tab shows of the model's shortcut
// manager: one recorder row per action, the manager's last notice and the
// reset to the defaults. A shortcut being recorded never outlives the tab,
// nor the tab's window being closed. Main thread only.
class ShortcutsTabState : public ModelViewState {
  Q_OBJECT
  QML_ELEMENT
  // ShortcutRecorderRow objects in the order of the actions.
  Q_PROPERTY(QList<QObject*> rows READ rows NOTIFY rowsChanged)
  // The tab's fixed texts in the current language, by name.
  Q_PROPERTY(QVariantMap texts READ texts NOTIFY languageChanged)
  // The manager's last notice; empty while there is none.
  Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

 public:
  explicit ShortcutsTabState(QObject* parent = nullptr);
  ~ShortcutsTabState() override;

  QList<QObject*> rows() const { return rows_; }
  QVariantMap texts() const;
  QString notice() const;

  // Every action back to its default shortcut, stored and announced; a
  // listening row goes on listening.
  Q_INVOKABLE void resetDefaults();
  // Closing `window` ends a listening row, for as long as this tab exists.
  Q_INVOKABLE void endListeningWhenHidden(QWindow* window);
  // Stops a listening row; for the tab being hidden or left.
  Q_INVOKABLE void endListening();

 signals:
  // Only when another model's rows replace them: a view keeps its rows
  // across a language switch.
  void rowsChanged();
  void languageChanged();
  void noticeChanged();

 protected:
  void followModel(AppViewModel& model) override;
  void leaveModel(AppViewModel& model) override;

 private:
  QList<QObject*> rows_;
  QMetaObject::Connection windowHook_;
};
