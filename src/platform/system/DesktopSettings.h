#pragma once

// The desktop's own settings application, opened at one of its panels.
class DesktopSettings {
 public:
  enum class Panel { privacy, sound };

  virtual ~DesktopSettings() = default;
  // False when no settings application for that panel is installed or none
  // could be started; the caller then tells the user what to do.
  virtual bool open(Panel panel) = 0;
};
