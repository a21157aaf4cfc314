/*
 * Stands in for FileChooser in tests: it records every panel request in order and keeps the
 * extensions list for tests to inspect.
 */
#pragma once

#include "platform/system/FileChooser.h"

#include <QStringList>

#include <optional>
#include <vector>

// Answers the panels with what the test chose; none means cancelled.
struct FakeFileChooser : FileChooser {
  std::optional<QString> chooseFolder(const Panel& panel) override {
    panels.push_back(panel);
    return folder;
  }
  std::optional<QString> chooseFile(const Panel& panel, const QStringList& extensions) override {
    panels.push_back(panel);
    // Only the latest list is kept, because each call overwrites it.
    fileExtensions = extensions;
    return file;
  }
  std::optional<QString> folder;
  std::optional<QString> file;
  std::vector<Panel> panels;
  QStringList fileExtensions;
};
