/*
 * Redirects HOME, the five XDG folders and the shared settings store into a temporary root. The
 * test main points the whole process at one static root, each IsolatedEnvironment test swaps in
 * its own folder in SetUp, and TearDown returns to the process root before the fixture deletes the
 * test's folder.
 */
#include "IsolatedEnvironment.h"

#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>

namespace {

void pointEnvironmentAt(const QString& root) {
  for (const char* sub : {"home", "config", "data", "cache", "runtime"}) QDir(root).mkpath(QString::fromLatin1(sub));
  // The runtime folder is owner-only, as the XDG rules require of a runtime directory.
  QFile::setPermissions(root + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("HOME", QFile::encodeName(root + QStringLiteral("/home")));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
  qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
  qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("/cache")));
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + QStringLiteral("/runtime")));
  SettingsStore::shared().useFile(SettingsStore::defaultFilePath());
}

}  // namespace

void isolateProcessEnvironment() {
  // The static folder is created on the first call and lives until the process exits, so every
  // later call, including each TearDown, points back at the same root.
  static QTemporaryDir processRoot;
  pointEnvironmentAt(processRoot.path());
}

void IsolatedEnvironment::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  pointEnvironmentAt(dir_.path());
}

void IsolatedEnvironment::TearDown() { isolateProcessEnvironment(); }

QString IsolatedEnvironment::settingsFile() const { return SettingsStore::shared().filePath(); }

bool testServiceAvailable(const char* name) {
  // Names must match exactly: the list is split at commas with no trimming, so "a, b" does not
  // offer "b".
  const QStringList started = QString::fromLocal8Bit(qgetenv("BRIVORA_TEST_SERVICES")).split(u',');
  return started.contains(QString::fromLatin1(name));
}
