#pragma once

#include "IsolatedEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// A test whose PATH holds only the stand-in programs it installs, so what the
// code under test starts can be seen and nothing real is run.
class StandInPrograms : public IsolatedEnvironment {
 protected:
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    savedPath_ = qgetenv("PATH");
    bin_ = root() + QStringLiteral("/bin");
    ASSERT_TRUE(QDir().mkpath(bin_));
    qputenv("PATH", QFile::encodeName(bin_));
  }
  void TearDown() override {
    qputenv("PATH", savedPath_);
    IsolatedEnvironment::TearDown();
  }

  // An executable shell script `program` in the folder on PATH; `body`
  // follows the "#!/bin/sh" line and may use shell built-ins only.
  void installStandIn(const QString& program, const QByteArray& body) {
    QFile script(bin_ + u'/' + program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n" + body);
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // The folder on PATH, where the stand-ins may leave what they record.
  const QString& standInFolder() const { return bin_; }

 private:
  QByteArray savedPath_;
  QString bin_;
};
