#include "ShellFixture.h"

#include <QtMath>

using namespace Qt::StringLiterals;

namespace {

// Adds helpers on top of the shell fixture for reaching the About window and reading its rows.
class AboutWindowTest : public ShellFixture {
 protected:
  SecondaryWindow* openAbout() {
    windows->openAboutWindow();
    // Returns whatever window the manager holds for this kind, so a second open yields the first
    // window.
    return windows->window(SecondaryWindowKind::about);
  }
  // The name and licence of each library row, in order.
  static QStringList libraryLines(SecondaryWindow* window) {
    QStringList lines;
    collectRows(window->rootObject(), lines);
    return lines;
  }
  // Walks depth first, parent before children, so rows are listed in the order the tree holds
  // them.
  static void collectRows(QQuickItem* parent, QStringList& lines) {
    for (QQuickItem* child : parent->childItems()) {
      if (child->objectName() == u"libraryRow"_s)
        lines << findItem(child, u"libraryName"_s)->property("text").toString() + u" | "_s +
                     findItem(child, u"libraryLicence"_s)->property("text").toString();
      collectRows(child, lines);
    }
  }
};

TEST_F(AboutWindowTest, NamesTheProgramItsVersionAndTheLinkedLibrariesWithTheirLicences) {
  // English is set before opening, so the first checks compare against English texts.
  model->preferences().setLanguage(AppLanguage::en);
  SecondaryWindow* about = openAbout();
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  EXPECT_EQ(about->title(), AppBrand::fullName + u" — About"_s);
  EXPECT_EQ(text(about, "name"), AppBrand::fullName);
  EXPECT_TRUE(text(about, "version").startsWith(u"Version "_s));
  // The version text must hold more than its prefix, that is, an actual version.
  EXPECT_GT(text(about, "version").size(), u"Version "_s.size());
  EXPECT_TRUE(text(about, "copyright").startsWith(u"Copyright © "_s));
  EXPECT_EQ(text(about, "librariesHeading"), u"Open-Source Libraries"_s);
  EXPECT_EQ(libraryLines(about),
            (QStringList{
                u"Qt 6 | GNU LGPL v3 (or GPL v2)"_s,
                u"FFmpeg 5.1 | GNU GPL v2 or later (Debian's build; its own code is LGPL v2.1 or later)"_s,
                u"x264 | GNU GPL v2 or later"_s,
                u"x265 | GNU GPL v2 or later"_s,
                u"libyuv | BSD 3-Clause"_s,
                u"PulseAudio (libpulse) | GNU LGPL v2.1 or later"_s,
                u"libsecret | GNU LGPL v2.1 or later"_s,
                u"PocketSphinx · SphinxBase | BSD 2-Clause"_s,
                u"OpenSSL 3 | Apache License 2.0"_s,
                u"XCB (libxcb) | MIT"_s,
            }));
  EXPECT_EQ(text(about, "licenceFilesNote"), u"The full text of each licence is in /usr/share/doc/<package>/copyright."_s);

  // The texts follow the language while the window is open.
  model->preferences().setLanguage(AppLanguage::ko);
  // Lets the language change reach the window's bindings before the texts are read again.
  ModelHarness::spin();
  EXPECT_TRUE(text(about, "version").startsWith(u"버전 "_s));
  EXPECT_EQ(text(about, "librariesHeading"), u"함께 쓰는 오픈 소스 라이브러리"_s);
  EXPECT_EQ(libraryLines(about)[0], u"Qt 6 | GNU LGPL v3 (또는 GPL v2)"_s);
  EXPECT_EQ(text(about, "licenceFilesNote"), u"각 라이선스의 전문은 /usr/share/doc/<패키지>/copyright 에 있습니다."_s);
}

TEST_F(AboutWindowTest, TheWindowIsAsTallAsItsContentAndIsMadeOnce) {
  SecondaryWindow* about = openAbout();
  ASSERT_NE(about, nullptr);
  ModelHarness::spin();
  EXPECT_EQ(about->width(), 440);
  // The height is the content's implicit height rounded up, so 512.3 gives a window 513 tall.
  EXPECT_EQ(about->height(), qCeil(about->rootObject()->implicitHeight()));
  const QQuickItem* note = item(about, "licenceFilesNote");
  ASSERT_NE(note, nullptr);
  // The note's bottom edge, in window coordinates, must lie inside the window, so the last line is
  // not cut off.
  EXPECT_LE(note->mapToScene({0, note->height()}).y(), about->height());

  about->close();
  EXPECT_FALSE(about->isVisible());
  // Reopening after a close must show the same object again rather than build a new one.
  windows->openAboutWindow();
  EXPECT_EQ(windows->window(SecondaryWindowKind::about), about);
  EXPECT_TRUE(about->isVisible());
}

}  // namespace
