/*
 * Maps each panel to an ordered list of settings programs and starts the first one that is found
 * on the path and launches.
 */
#include "platform/system/posix/DesktopSettingsLauncher.h"

#include "platform/system/posix/DetachedProcess.h"

#include <QStandardPaths>

using namespace Qt::StringLiterals;

std::vector<DesktopSettingsLauncher::Command> DesktopSettingsLauncher::candidates(Panel panel) {
  switch (panel) {
    case Panel::privacy:
      return {{u"gnome-control-center"_s, {u"privacy"_s}}};
    case Panel::sound:
      return {{u"gnome-control-center"_s, {u"sound"_s}},
              {u"systemsettings"_s, {u"kcm_pulseaudio"_s}},
              {u"pavucontrol"_s, {}}};
  }
  // Reached only for a value outside the enumeration; the empty list makes open() answer false.
  return {};
}

bool DesktopSettingsLauncher::open(Panel panel) {
  for (const Command& command : candidates(panel)) {
    const QString path = QStandardPaths::findExecutable(command.program);
    // A program that is installed but fails to start lets the next candidate be tried.
    if (!path.isEmpty() && DetachedProcess::start(path, command.arguments)) return true;
  }
  return false;
}
