#pragma once

#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

// One recordable on-screen window. `appKitFrame` has its origin at the bottom
// left of the first screen with y up; `quartzFrame` is the same frame in the
// X root's coordinates (origin top left, y down).
struct WindowCandidate {
  uint32_t windowID = 0;
  int32_t ownerPID = 0;
  std::optional<QString> applicationId;
  QString appName;
  QString windowTitle;
  QRectF appKitFrame;
  QRectF quartzFrame;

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
