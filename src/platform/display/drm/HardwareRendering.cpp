/*
 * Hardware rendering counts as available when this process can read and write some /dev/dri render
 * or card node, or /dev/nvidiactl.
 */
#include "platform/display/HardwareRendering.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

bool hasHardwareRendering() {
  const QDir devices(QStringLiteral("/dev/dri"));
  for (const QString& name : devices.entryList({QStringLiteral("renderD*"), QStringLiteral("card*")}, QDir::System)) {
    if (access(QFile::encodeName(devices.filePath(name)).constData(), R_OK | W_OK) == 0) return true;
  }
  return access("/dev/nvidiactl", R_OK | W_OK) == 0;
}
