/*
 * Provides the About window's texts, each built from a Korean and an English string through tr. It
 * also provides the table of linked libraries and their licences, turned into one map per row for
 * QML. Nothing here depends on the model, so followModel follows nothing.
 */
#include "ui/about/AboutWindowState.h"

#include "core/Localization.h"

#include <QVariantMap>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// One row of the licence table. It keeps both language forms of the licence, and tr chooses
// between them each time the list is read.
struct Library {
  QString name;
  QString licenceKo, licenceEn;
};

// As Debian's packages state them (/usr/share/doc/<package>/copyright).
// FFmpeg's own code is LGPL, but Debian builds it with the GPL parts and
// with x264 and x265, so the libraries we load are GPL.
const std::array<Library, 10>& linkedLibraries() {
  // The table is built once, on first use, and kept for the life of the process. Its order is the
  // order the window lists the libraries in.
  static const std::array<Library, 10> table = {{
      {u"Qt 6"_s, u"GNU LGPL v3 (또는 GPL v2)"_s, u"GNU LGPL v3 (or GPL v2)"_s},
      {u"FFmpeg 5.1"_s, u"GNU GPL v2 이상 (데비안 빌드, 자체 코드는 LGPL v2.1 이상)"_s,
       u"GNU GPL v2 or later (Debian's build; its own code is LGPL v2.1 or later)"_s},
      {u"x264"_s, u"GNU GPL v2 이상"_s, u"GNU GPL v2 or later"_s},
      {u"x265"_s, u"GNU GPL v2 이상"_s, u"GNU GPL v2 or later"_s},
      {u"libyuv"_s, u"BSD 3-Clause"_s, u"BSD 3-Clause"_s},
      {u"PulseAudio (libpulse)"_s, u"GNU LGPL v2.1 이상"_s, u"GNU LGPL v2.1 or later"_s},
      {u"libsecret"_s, u"GNU LGPL v2.1 이상"_s, u"GNU LGPL v2.1 or later"_s},
      {u"PocketSphinx · SphinxBase"_s, u"BSD 2-Clause"_s, u"BSD 2-Clause"_s},
      {u"OpenSSL 3"_s, u"Apache License 2.0"_s, u"Apache License 2.0"_s},
      {u"XCB (libxcb)"_s, u"MIT"_s, u"MIT"_s},
  }};
  return table;
}

}  // namespace

QString AboutWindowState::name() const { return AppBrand::fullName; }

QString AboutWindowState::versionText() const {
  // BRIVORA_VERSION is a build-time macro; only the "Version" label is translated.
  return ::tr(u"버전 "_s, u"Version "_s) + QStringLiteral(BRIVORA_VERSION);
}

QString AboutWindowState::copyright() const {
  return ::tr(u"Copyright © 2026 "_s + AppBrand::fullName + u" 개발자"_s,
              u"Copyright © 2026 the "_s + AppBrand::fullName + u" developers"_s);
}

QString AboutWindowState::librariesHeading() const {
  return ::tr(u"함께 쓰는 오픈 소스 라이브러리"_s, u"Open-Source Libraries"_s);
}

QVariantList AboutWindowState::libraries() const {
  QVariantList rows;
  for (const Library& library : linkedLibraries())
    rows << QVariantMap{{u"name"_s, library.name}, {u"licence"_s, ::tr(library.licenceKo, library.licenceEn)}};
  return rows;
}

QString AboutWindowState::licenceFilesNote() const {
  // The path keeps <package> as written, for the reader to fill in with a package name.
  return ::tr(u"각 라이선스의 전문은 /usr/share/doc/<패키지>/copyright 에 있습니다."_s,
              u"The full text of each licence is in /usr/share/doc/<package>/copyright."_s);
}
