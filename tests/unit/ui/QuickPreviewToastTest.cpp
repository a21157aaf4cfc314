/*
 * Drives the quick-preview card loaded from QuickPreviewToast.qml and checks, for each kind of
 * saved file, its title, picture, buttons, widths and screen-reader names in English and Korean.
 * Each card is loaded through showCard, which first publishes a SavedMediaItem as the session's
 * latest item and then passes the same item to the card as a map, so the card and the model start
 * on one file. Later steps change the language, the conversion flag or the latest item and call
 * settle() before reading the view again. Clicks and accessible presses are judged by what the
 * harness's workspace records, by the library-window callback and by the session's state.
 */
#include <QPainter>
#include <functional>
#include <vector>

#include "AccessibilityAudit.h"
#include "AccessibilityPresses.h"
#include "ViewFixture.h"
#include "WalkedInBothLanguages.h"
#include "core/SavedMediaItem.h"
#include "model/session/SessionModel.h"

using namespace Qt::StringLiterals;

namespace {

using Kind = SavedMediaItem::Kind;

// Pixel checks compare against these two colours exactly, so the banded picture uses nothing but
// them.
const QColor red = rgba(1, 0, 0);
const QColor green = rgba(0, 1, 0);

// The saved file as the shell hands it to the card.
QVariantMap described(const SavedMediaItem& item) {
  // The card reads this map as its item. The kind goes in as its integer value, and a missing
  // thumbnail or duration becomes an empty QVariant rather than an empty image or string.
  return {{u"id"_s, item.id.toString()},
          {u"url"_s, item.url},
          {u"filename"_s, item.filename()},
          {u"kind"_s, static_cast<int>(item.kind)},
          {u"thumbnail"_s, item.thumbnail ? QVariant(*item.thumbnail) : QVariant()},
          {u"durationText"_s, item.durationText ? QVariant(*item.durationText) : QVariant()}};
}

// A square picture, green in its top and bottom quarters, red between: a
// picture that fills the wide card shows only the red middle.
QImage bandedPicture() {
  // The red band covers rows 50 to 149, and green fills 0–49 and 150–199. Filling the 236×112
  // picture area scales the square by 1.18 to 236×236, which puts red at rows 59–177. A centred
  // crop keeps rows 62–174, which lie inside the red band.
  QImage picture(200, 200, QImage::Format_ARGB32);
  picture.fill(green);
  QPainter painter(&picture);
  painter.fillRect(0, 50, 200, 100, red);
  return picture;
}

// showCard may run several times in one test. Each call publishes a new latest item and loads the
// QML again with that item.
class QuickPreviewToastTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // Every test starts in English, because most expected strings are English. The status toast
    // message is cleared before any card loads.
    model->preferences().setLanguage(AppLanguage::en);
    model->session().setStatusToastMessage(std::nullopt);
  }

  // Shows the card for a file of `kind`, published as the model's latest item.
  void showCard(Kind kind, const std::optional<QImage>& thumbnail = std::nullopt,
                const QString& name = u"lecture_001.mp4"_s) {
    // The file lies under the fixture's root() and has no duration text.
    const SavedMediaItem saved(root() + u"/"_s + name, kind, thumbnail, std::nullopt);
    // Publishing comes before loading, because the open, close and accessibility tests read
    // latestSavedItem. The card's own item is a map of this same object.
    model->session().setLatestSavedItem(saved);
    ASSERT_NO_FATAL_FAILURE(load(u"QuickPreviewToast.qml"_s, {{u"item"_s, described(saved)}}));
  }
  // Reads the text of the "label" child inside the named button.
  QString label(const char* button) const { return text(button, "label"); }
  // Maps a point given in the item's own coordinates into the scene and reads that pixel from a
  // grab of the whole window. The check therefore sees what is actually drawn, clipping and
  // rounded corners included. toPoint rounds the point to the nearest whole pixel.
  QColor pixelAt(const char* objectName, QPointF within) {
    const QPointF point = item(objectName)->mapToScene(within);
    return view->grabWindow().pixelColor(point.toPoint());
  }
};

TEST_F(QuickPreviewToastTest, EachKindShowsItsTitlePictureAndButtons) {
  struct Case {
    Kind kind;
    QString english, korean;
    bool playCircle;
    QString openEnglish, openKorean;
    bool trim, gif;
  };
  // Only video gets the play circle, "Play" and a GIF button. Audio keeps the trim button.
  // Screenshot and GIF show neither trim nor GIF.
  const Case cases[] = {
      {Kind::video, u"Recording Saved"_s, u"녹화 저장 완료"_s, true, u"Play"_s, u"바로 재생"_s, true, true},
      {Kind::audio, u"Audio (.m4a) Saved"_s, u"음성(.m4a) 저장 완료"_s, false, u"Open"_s, u"열기"_s, true, false},
      {Kind::screenshot, u"Screenshot Saved"_s, u"화면 캡처 완료"_s, false, u"Open"_s, u"열기"_s, false, false},
      {Kind::gif, u"GIF Saved"_s, u"GIF 변환 완료"_s, false, u"Open"_s, u"열기"_s, false, false},
  };
  for (const Case& c : cases) {
    // The language is reset on every pass, because the previous pass ended in Korean.
    model->preferences().setLanguage(AppLanguage::en);
    ASSERT_NO_FATAL_FAILURE(showCard(c.kind));
    // The kind's integer value is streamed into each failure to name the failing row.
    const int kind = static_cast<int>(c.kind);
    EXPECT_EQ(item("title")->property("text").toString(), c.english) << kind;
    EXPECT_THAT(colour(item("title")), IsColour(rgba(0.24, 0.90, 0.42))) << kind;
    EXPECT_EQ(shown("playCircle"), c.playCircle) << kind;
    EXPECT_EQ(label("openButton"), c.openEnglish) << kind;
    EXPECT_EQ(shown("trimButton"), c.trim) << kind;
    EXPECT_EQ(shown("gifButton"), c.gif) << kind;
    EXPECT_EQ(label("folderButton"), u"Folder"_s) << kind;
    EXPECT_DOUBLE_EQ(rootItem()->width(), 264) << kind;

    // The stretching buttons share, equally, what the GIF button leaves.
    std::vector<QQuickItem*> stretching;
    // Worked example: a screenshot card shows only open and folder, so their widths plus one
    // 6-pixel gap make 236, giving (236 − 6) / 2 = 115 each. Video shows four buttons, so the
    // widths plus 3 × 6 = 18 make 236.
    double used = 0;
    int count = 0;
    for (const char* name : {"openButton", "trimButton", "gifButton", "folderButton"}) {
      if (!shown(name)) continue;
      used += item(name)->width();
      ++count;
      // The GIF button counts toward the used width but is left out of the equal-width check.
      if (std::string_view(name) != "gifButton") stretching.push_back(item(name));
    }
    EXPECT_NEAR(used + 6 * (count - 1), 236, 1) << kind;
    for (QQuickItem* button : stretching) EXPECT_NEAR(button->width(), stretching.front()->width(), 1) << kind;

    // After settle() the texts must change while the card stays 264 wide. The trim label is read
    // even for kinds where the button is hidden.
    model->preferences().setLanguage(AppLanguage::ko);
    settle();
    EXPECT_EQ(item("title")->property("text").toString(), c.korean) << kind;
    EXPECT_EQ(label("openButton"), c.openKorean) << kind;
    EXPECT_EQ(label("trimButton"), u"컷편집·AI자막"_s) << kind;
    EXPECT_EQ(label("folderButton"), u"폴더 열기"_s) << kind;
    EXPECT_DOUBLE_EQ(rootItem()->width(), 264) << kind;
  }
}

// Checked on a video card, where all four buttons show.
TEST_F(QuickPreviewToastTest, EveryButtonIsNamedForScreenReadersInTheInterfaceLanguage) {
  ASSERT_NO_FATAL_FAILURE(showCard(Kind::video));
  EXPECT_EQ(accessibleName(item("openButton")), u"Play"_s);
  EXPECT_EQ(accessibleName(item("trimButton")), u"Trim & .srt"_s);
  EXPECT_EQ(accessibleName(item("gifButton")), u"GIF"_s);
  EXPECT_EQ(accessibleName(item("folderButton")), u"Folder"_s);
  // The two that show only a picture: the card's and the close symbol.
  EXPECT_EQ(accessibleName(item("picture")), u"Play"_s);
  EXPECT_EQ(accessibleName(item("closeButton")), u"Close"_s);

  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(accessibleName(item("folderButton")), u"폴더 열기"_s);
  EXPECT_EQ(accessibleName(item("closeButton")), u"닫기"_s);
}

// One card is reused, and every case sets both the flag and the language before settle(). The
// width check shows that the longer converting label does not widen the card.
TEST_F(QuickPreviewToastTest, TheGifButtonReadsConvertingAndIsDisabledWhileAConversionRuns) {
  struct Case {
    bool converting;
    AppLanguage language;
    QString text;
  };
  const Case cases[] = {{false, AppLanguage::en, u"GIF"_s},
                        {false, AppLanguage::ko, u"GIF"_s},
                        {true, AppLanguage::en, u"Converting…"_s},
                        {true, AppLanguage::ko, u"변환 중…"_s}};
  ASSERT_NO_FATAL_FAILURE(showCard(Kind::video));
  for (const Case& c : cases) {
    model->session().setIsConvertingGIF(c.converting);
    model->preferences().setLanguage(c.language);
    settle();
    EXPECT_EQ(label("gifButton"), c.text);
    EXPECT_EQ(item("gifButton")->isEnabled(), !c.converting);
    EXPECT_DOUBLE_EQ(rootItem()->width(), 264);
  }
}

TEST_F(QuickPreviewToastTest, TheGifButtonStartsTheConversionOfTheVideo) {
  // Records every value the session reports on each change, so the first value tells whether the
  // click turned conversion on.
  std::vector<bool> converting;
  QObject::connect(&model->session(), &SessionModel::isConvertingGIFChanged,
                   [this, &converting] { converting.push_back(model->session().isConvertingGIF()); });
  ASSERT_NO_FATAL_FAILURE(showCard(Kind::video));
  click("gifButton");
  ASSERT_FALSE(converting.empty());
  EXPECT_TRUE(converting.front());
  // The file is no video: the conversion ends, having failed.
  ASSERT_TRUE(ModelHarness::spinUntil([&] { return !model->session().isConvertingGIF(); }));
}

// Audio has no thumbnail, so the placeholder shows: 55% black with a radius of 10. The picture
// area is 236×112.
TEST_F(QuickPreviewToastTest, ThePictureShowsThePlaceholderOrTheThumbnailFillingIt) {
  ASSERT_NO_FATAL_FAILURE(showCard(Kind::audio));
  EXPECT_TRUE(shown("placeholder"));
  EXPECT_FALSE(shown("thumbnail"));
  EXPECT_FALSE(shown("playCircle"));
  EXPECT_THAT(colour(item("placeholder")), IsColour(rgba(0, 0, 0, 0.55)));
  EXPECT_DOUBLE_EQ(item("placeholder")->property("radius").toDouble(), 10);
  EXPECT_DOUBLE_EQ(item("picture")->width(), 236);
  EXPECT_DOUBLE_EQ(item("picture")->height(), 112);

  // The sample points are the centre (118,56), rows 1 and 110 near the top and bottom, and x 2
  // near the left edge, all of which must be red.
  ASSERT_NO_FATAL_FAILURE(showCard(Kind::screenshot, bandedPicture()));
  ASSERT_TRUE(shown("thumbnail"));
  // Filled and cropped: the red middle reaches the top and bottom edges.
  for (const QPointF point : {QPointF(118, 56), QPointF(118, 1), QPointF(118, 110), QPointF(2, 56)}) {
    EXPECT_THAT(pixelAt("picture", point), IsColour(red)) << point.x() << "," << point.y();
  }
  // The rounded corner is cut away.
  EXPECT_NE(pixelAt("picture", {0.5, 0.5}).rgb(), red.rgb());

  // On a video the play circle sits over the middle. The point 15 above centre, at (118, 41), is
  // not red, while (30,56), beside the circle, still is.
  ASSERT_NO_FATAL_FAILURE(showCard(Kind::video, bandedPicture()));
  ASSERT_TRUE(shown("playCircle"));
  EXPECT_THAT(pixelAt("picture", {30, 56}), IsColour(red));
  EXPECT_NE(pixelAt("picture", {118, 56 - 15}).rgb(), red.rgb());
}

// A name far wider than 236 pixels must keep its start and its extension, gain an ellipsis, and
// stay on one line no wider than 236.
TEST_F(QuickPreviewToastTest, ALongFileNameIsShortenedInTheMiddleOnOneLine) {
  const QString longName = u"2025-03-04 수업녹화 아주 길게 이어지는 강의 제목과 설명이 붙은 파일_001.mp4"_s;
  ASSERT_NO_FATAL_FAILURE(showCard(Kind::video, std::nullopt, longName));
  const QString displayed = item("filename")->property("text").toString();
  EXPECT_LT(displayed.size(), longName.size());
  EXPECT_TRUE(displayed.startsWith(u"2025-03"_s)) << displayed.toStdString();
  EXPECT_TRUE(displayed.endsWith(u"_001.mp4"_s)) << displayed.toStdString();
  EXPECT_TRUE(displayed.contains(u"…"_s)) << displayed.toStdString();
  EXPECT_LE(item("filename")->property("contentWidth").toDouble(), 236);
  EXPECT_EQ(item("filename")->property("lineCount").toInt(), 1);

  // A name that fits passes through unchanged.
  ASSERT_NO_FATAL_FAILURE(showCard(Kind::video, std::nullopt, u"short.mp4"_s));
  EXPECT_EQ(item("filename")->property("text").toString(), u"short.mp4"_s);
}

TEST_F(QuickPreviewToastTest, ThePictureAndPlayOpenTheFileAndFolderShowsIt) {
  int libraryRequests = 0;
  model->onRequestOpenLibraryWindow = [&] { ++libraryRequests; };
  ASSERT_NO_FATAL_FAILURE(showCard(Kind::video));
  // The URL is taken before any click, because the model's latest item is replaced later in the
  // test.
  const QString file = model->session().latestSavedItem()->url;

  // Both the picture and the open button open the file, so it appears twice. The folder button
  // reveals a one-file list, and the trim button asks once for the library window.
  click("picture");
  click("openButton");
  EXPECT_EQ(harness.workspace.openedFiles, (std::vector<QString>{file, file}));
  click("folderButton");
  EXPECT_EQ(harness.workspace.revealed, (std::vector<QStringList>{{file}}));
  click("trimButton");
  EXPECT_EQ(libraryRequests, 1);
  // The card keeps its own file even when the model has moved on.
  model->session().setLatestSavedItem(SavedMediaItem(root() + u"/other.png"_s, Kind::screenshot, std::nullopt, std::nullopt));
  click("openButton");
  EXPECT_EQ(harness.workspace.openedFiles.back(), file);
}

// Besides the symbol's name and its 55% white, dismissal is checked through the model: the session
// drops its latest item.
TEST_F(QuickPreviewToastTest, TheCloseButtonDismissesTheCard) {
  ASSERT_NO_FATAL_FAILURE(showCard(Kind::screenshot));
  const auto* symbol = item("closeButton")->property("contentItem").value<QQuickItem*>();
  EXPECT_EQ(symbol->property("name").toString(), u"xmark.circle.fill"_s);
  EXPECT_THAT(colour(symbol), IsColour(white(0.55)));
  click("closeButton");
  EXPECT_FALSE(model->session().latestSavedItem().has_value());
}

// The card's buttons pressed as a screen reader or voice control presses
// them, over their accessible actions: each does what its click does.
TEST_F(QuickPreviewToastTest, PressingAButtonDoesWhatItsClickDoes) {
  // Cases run in order on one card. Each predicate expects exactly one effect so far, and close
  // comes last because it clears the latest item that the others rely on.
  int libraryRequests = 0;
  model->onRequestOpenLibraryWindow = [&] { ++libraryRequests; };
  ASSERT_NO_FATAL_FAILURE(showCard(Kind::video));
  const QString file = model->session().latestSavedItem()->url;
  struct Case {
    const char* button;
    std::function<bool()> acted;
  };
  const Case cases[] = {
      {"openButton", [&] { return harness.workspace.openedFiles == std::vector<QString>{file}; }},
      {"folderButton", [&] { return harness.workspace.revealed == std::vector<QStringList>{{file}}; }},
      {"trimButton", [&] { return libraryRequests == 1; }},
      {"closeButton", [&] { return !model->session().latestSavedItem().has_value(); }},
  };
  for (const Case& c : cases) {
    // A button without a Press action stops the test. Each effect is then polled with spinUntil,
    // so an effect delivered on a later event-loop turn still counts.
    ASSERT_TRUE(AccessibilityPresses::act(item(c.button), QAccessibleActionInterface::pressAction()))
        << c.button << " offers no Press";
    EXPECT_TRUE(ModelHarness::spinUntil(c.acted)) << c.button;
  }
}

// The card walked as a screen reader walks it after each kind of save, in
// both languages: what was saved and its name on the bus, as an alert, beside
// its named buttons.
using QuickPreviewToastAccessibilityTest = WalkedInBothLanguages<QuickPreviewToastTest>;

// For each kind the audit must find no faults and exactly one alert, whose name equals the card's
// title text.
TEST_P(QuickPreviewToastAccessibilityTest, EachKindOfSaveIsRead) {
  for (Kind kind : {Kind::video, Kind::audio, Kind::screenshot, Kind::gif}) {
    ASSERT_NO_FATAL_FAILURE(showCard(kind));
    EXPECT_EQ(faults(), "") << static_cast<int>(kind);
    const QList<QAccessibleInterface*> alerts = AccessibilityAudit::withRole(view.get(), QAccessible::AlertMessage);
    ASSERT_EQ(alerts.size(), 1) << static_cast<int>(kind);
    EXPECT_EQ(alerts.front()->text(QAccessible::Name), item("title")->property("text").toString());
  }
  // The GIF button while a conversion runs: disabled, and said to be.
  ASSERT_NO_FATAL_FAILURE(showCard(Kind::video));
  // With a conversion running, the disabled GIF button must still pass the audit.
  model->session().setIsConvertingGIF(true);
  settle();
  EXPECT_EQ(faults(), "");
}

// The shown text is shortened, but the accessible Description must carry the whole name.
TEST_P(QuickPreviewToastAccessibilityTest, AShortenedNameIsReadWhole) {
  const QString longName = u"2025-03-04 수업녹화 아주 길게 이어지는 강의 제목과 설명이 붙은 파일_001.mp4"_s;
  ASSERT_NO_FATAL_FAILURE(showCard(Kind::video, std::nullopt, longName));
  ASSERT_NE(item("filename")->property("text").toString(), longName);
  EXPECT_EQ(faults(), "");
  QAccessibleInterface* filename = QAccessible::queryAccessibleInterface(item("filename"));
  ASSERT_NE(filename, nullptr);
  EXPECT_EQ(filename->text(QAccessible::Description), longName);
}

// Runs the accessibility suite once per language, with each instance named by languageName.
INSTANTIATE_TEST_SUITE_P(BothLanguages, QuickPreviewToastAccessibilityTest, bothLanguages(), languageName);

}  // namespace
