#pragma once

#include <QSize>
#include <QString>

#include <array>

// The ordinary titled windows of the program, each showing one root view of
// the views' QML module.
enum class SecondaryWindowKind { scheduler, settings, liveSetup, library, legalTerms, audioMixer, permissionGuide, about };
constexpr std::array<SecondaryWindowKind, 8> allCases(SecondaryWindowKind) {
  using enum SecondaryWindowKind;
  return {scheduler, settings, liveSetup, library, legalTerms, audioMixer, permissionGuide, about};
}

struct SecondaryWindowSpec {
  // File name of the root view in the module; the view takes the model as `vm`.
  QString rootView;
  // A fitted side is at least this long and follows the view's implicit
  // size, so that none of the view is cut off.
  QSize contentSize;
  bool fitsContentHeight = false;
  bool miniaturizable = true;
  bool resizable = false;
  bool dark = true;
  bool fitsContentWidth = false;
};

const SecondaryWindowSpec& secondaryWindowSpec(SecondaryWindowKind kind);

// AppBrand::fullName followed by the window's section in the current
// language; some windows are titled a little differently once the language
// was switched while they existed.
QString secondaryWindowTitle(SecondaryWindowKind kind, bool afterLanguageChange);
