#pragma once

#include <QQuickView>

// A titled window of the program hosting one root view. Without a close
// button it also refuses to be closed by other means (a window manager's
// key or menu), so the view's own buttons stay the only way out.
class SecondaryWindow : public QQuickView {
  Q_OBJECT
 public:
  SecondaryWindow(QQmlEngine* engine, bool closable);

  bool isClosable() const { return closable_; }

 signals:
  // The user closed the window from its title bar or the window manager.
  void closedByUser();

 protected:
  bool event(QEvent* event) override;

 private:
  const bool closable_;
};
