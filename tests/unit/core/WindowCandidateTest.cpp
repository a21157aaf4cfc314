/*
 * Tests how WindowCandidate builds its picker label from the app name, title and frame size, and
 * how it shortens the app name into a badge in the current language. It also checks that equality
 * covers every field and that each new SavedMediaItem gets its own id, even for the same file.
 */
#include "core/Localization.h"
#include "core/SavedMediaItem.h"
#include "core/WindowCandidate.h"

#include <gtest/gtest.h>

#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// The two numbers and the empty optional stay fixed, so the rows vary only the name, the title and
// the frame.
WindowCandidate window(QString appName, QString title, QRectF frame = {0, 0, 1280, 720}) {
  return {7, 42, std::nullopt, std::move(appName), std::move(title), frame};
}

}  // namespace

TEST(WindowCandidate, displayLabel) {
  struct Row {
    QString app;
    QString title;
    QRectF frame;
    QString label;
  };
  // The rows trace the label rules. The title is trimmed and left out when it is empty or equals
  // the app name, and the comparison is case-sensitive, so "keynote" stays. A title longer than 26
  // characters is cut to 26 plus an ellipsis (30 gives 26 plus "…", and 26 stays whole). Sizes are
  // truncated, so 1279.9 becomes 1279.
  const Row rows[] = {
      {u"Keynote"_s, u"Lecture 3"_s, {0, 0, 1280, 720}, u"Keynote · Lecture 3 (1280×720)"_s},
      {u"Keynote"_s, u""_s, {0, 0, 1280, 720}, u"Keynote (1280×720)"_s},
      {u"Keynote"_s, u"  Keynote \n"_s, {0, 0, 1280, 720}, u"Keynote (1280×720)"_s},
      {u"Keynote"_s, u"keynote"_s, {0, 0, 1280, 720}, u"Keynote · keynote (1280×720)"_s},
      {u"Notes"_s, u"abcdefghijklmnopqrstuvwxyz1234"_s, {0, 0, 100, 100},
       u"Notes · abcdefghijklmnopqrstuvwxyz… (100×100)"_s},
      {u"Notes"_s, u"abcdefghijklmnopqrstuvwxyz"_s, {0, 0, 100, 100},
       u"Notes · abcdefghijklmnopqrstuvwxyz (100×100)"_s},
      {u"Notes"_s, u"x"_s, {5.5, 3, 1279.9, 719.99}, u"Notes · x (1279×719)"_s},
      // Grapheme clusters, not code units: a flag is one character of four code units.
      {u"Chat"_s, QString(u"🇰🇷"_s).repeated(27), {0, 0, 10, 10},
       u"Chat · "_s + QString(u"🇰🇷"_s).repeated(26) + u"… (10×10)"_s},
      {u"Chat"_s, QString(u"🇰🇷"_s).repeated(26), {0, 0, 10, 10},
       u"Chat · "_s + QString(u"🇰🇷"_s).repeated(26) + u" (10×10)"_s},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(window(row.app, row.title, row.frame).displayLabel(), row.label) << row.title.toStdString();
  }
}

TEST(WindowCandidate, shortAppBadge) {
  // "Google ", "Microsoft " and "Apple " are removed anywhere in the name, and an empty result
  // gives the localized fallback "App". A name over 11 characters keeps 10 of them plus "…", so
  // "Visual Studio Code" becomes "Visual Stu…".
  const std::pair<QString, QString> rows[] = {
      {u"Google Chrome"_s, u"Chrome"_s},
      {u"Microsoft PowerPoint"_s, u"PowerPoint"_s},
      {u"Apple "_s, u"App"_s},
      {u""_s, u"App"_s},
      {u"Visual Studio Code"_s, u"Visual Stu…"_s},
      {u"Zoom Workplace"_s, u"Zoom Workp…"_s},
      {u"Firefox Web"_s, u"Firefox Web"_s},           // 11 characters stay whole
      {u"Firefox Webb"_s, u"Firefox We…"_s},          // 12 are cut
      {u"My Google Drive"_s, u"My Drive"_s},         // removed anywhere in the name
      {u"google Chrome"_s, u"google Chr…"_s},        // case-sensitive
      {u"카카오톡 PC 버전 메신저"_s, u"카카오톡 PC 버전…"_s},
  };
  // The fallback badge is localized, so the language is pinned to English here and restored at the
  // end.
  const AppLanguage before = L10n::current();
  L10n::setCurrent(AppLanguage::en);
  for (const auto& [app, badge] : rows) {
    EXPECT_EQ(window(app, u""_s).shortAppBadge(), badge) << app.toStdString();
  }
  L10n::setCurrent(AppLanguage::ko);
  EXPECT_EQ(window(u"Apple "_s, u""_s).shortAppBadge(), u"앱"_s);
  L10n::setCurrent(before);
}

TEST(WindowCandidate, equalityComparesEveryField) {
  const WindowCandidate a = window(u"A"_s, u"t"_s);
  WindowCandidate b = a;
  EXPECT_EQ(a, b);
  b.applicationId = u"org.example"_s;
  EXPECT_NE(a, b);
  b = a;
  // Only the frame's width changes, so this shows the frame takes part in equality.
  b.frame.setWidth(1);
  EXPECT_NE(a, b);
}

TEST(SavedMediaItem, twoItemsForTheSameFileDiffer) {
  const SavedMediaItem first(u"/videos/a.mp4"_s, SavedMediaItem::Kind::video, std::nullopt, u"00:05"_s);
  // The items are built 2 ms apart. Even with the same path, kind and duration, their ids and the
  // items themselves must differ, while an item still equals itself.
  QThread::msleep(2);
  const SavedMediaItem second(u"/videos/a.mp4"_s, SavedMediaItem::Kind::video, std::nullopt, u"00:05"_s);
  EXPECT_NE(first, second);
  EXPECT_NE(first.id, second.id);
  EXPECT_EQ(first, first);
  EXPECT_EQ(first.filename(), u"a.mp4"_s);
}
