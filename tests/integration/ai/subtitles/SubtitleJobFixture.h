#pragma once

#include "IsolatedEnvironment.h"

#include "ai/subtitles/AISubtitleGenerator.h"
#include "ai/subtitles/SubtitleCue.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A test with its own temporary directory (where jobs keep their scratch
// folders) and a folder of recordings, copied in from recordings made once
// for the whole suite.
class SubtitleJobFixture : public IsolatedEnvironment {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh copy of a recording made by `make` (once per name and process).
  QString recording(const QString& name, const std::function<QString(const QString&)>& make);

  QString videos() const { return root() + QStringLiteral("/videos"); }
  QString beside(const QString& media, const QString& extension) const;
  // The job scratch folders in the temporary directory.
  QStringList scratchFolders() const;
  void put(const QString& path, const QByteArray& bytes) const;
  QByteArray contents(const QString& path) const;

  AISubtitleGenerator::Output succeeded(const AISubtitleGenerator::Result& result) const;
  AppError failed(const AISubtitleGenerator::Result& result) const;

 private:
  QByteArray savedTemporary_;
};

// The cues of a SubRip document, read strictly; none when it is malformed.
std::optional<std::vector<SubtitleCue>> parseSrt(const QString& document);
