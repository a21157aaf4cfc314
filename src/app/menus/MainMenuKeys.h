#pragma once

#include <QObject>

#include <functional>

// The key equivalents of the program's main menu, which has no menu bar
// here: Ctrl+Q quits and Ctrl+, opens the settings, in any of our windows.
// The standard editing keys need nothing: the views' text fields have them.
class MainMenuKeys : public QObject {
  Q_OBJECT
 public:
  struct Actions {
    // The program's one way to quit.
    std::function<void()> quit;
    std::function<void()> openSettingsWindow;
  };

  // Watches the key presses of the whole application while it lives.
  explicit MainMenuKeys(Actions actions, QObject* parent = nullptr);
  ~MainMenuKeys() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Actions actions_;
};
