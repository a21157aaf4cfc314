#pragma once

#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

// One recordable on-screen window; its frame in root coordinates.
struct WindowCandidate {
  uint32_t windowID = 0;
  int32_t ownerPID = 0;
  std::optional<QString> applicationId;
  QString appName;
  QString windowTitle;
  QRectF frame;

  uint32_t id() const { return windowID; }
  // "App · Title (W×H)", or "App (W×H)" without a distinct title.
  QString displayLabel() const;
  // The application's short name for the audio row.
  QString shortAppBadge() const;
  // What stands for an application that gives no name, in the interface
  // language.
  static QString unnamedApp();

  bool operator==(const WindowCandidate&) const = default;
};

// Counting user-perceived characters (grapheme clusters).
int graphemeCount(const QString& text);
// The first `count` grapheme clusters of the text.
QString graphemePrefix(const QString& text, int count);
