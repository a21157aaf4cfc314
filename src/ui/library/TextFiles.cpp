/*
 * Reads whole files as strict UTF-8 and writes them through QSaveFile; a failed read returns
 * nullopt and a failed write returns an error string.
 */
#include "ui/library/TextFiles.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace TextFiles {

std::optional<QString> read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  // Catches read errors that occur after a successful open.
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  QStringDecoder decoder(QStringDecoder::Utf8);
  QString text = decoder.decode(bytes);
  // Invalid UTF-8 rejects the file instead of being replaced with substitute characters.
  if (decoder.hasError()) return std::nullopt;
  return text;
}

Found readFirst(const QStringList& paths) {
  for (const QString& path : paths)
    if (std::optional<QString> text = read(path)) return {path, *text};
  // Returns a Found with an empty path and text when no path could be read.
  return {};
}

std::optional<QString> writeAtomically(const QString& path, const QString& text) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  file.write(text.toUtf8());
  // Commit fails if any write failed; the temporary file is then discarded and the target is left
  // untouched.
  if (!file.commit()) return file.errorString();
  return std::nullopt;
}

}  // namespace TextFiles
