#pragma once

#include <QString>

#include <atomic>
#include <memory>

// A recording's name, taken the moment its writer is made: the file is
// created there at once, empty and exclusively, so an existing file is never
// replaced and two writers can never pick the same name. Until the recording
// keeps it, the empty placeholder goes again with its holder.
class ReservedFile {
 public:
  // Null, with the reason in `error`, when a file is already there or none
  // can be created.
  static std::unique_ptr<ReservedFile> reserve(const QString& path, QString& error);
  ~ReservedFile();

  ReservedFile(const ReservedFile&) = delete;
  ReservedFile& operator=(const ReservedFile&) = delete;

  const QString& path() const { return path_; }
  // From now on the file holds a recording and is the user's. Any thread.
  void keep() { kept_ = true; }

 private:
  explicit ReservedFile(QString path) : path_(std::move(path)) {}

  const QString path_;
  std::atomic<bool> kept_{false};
};
