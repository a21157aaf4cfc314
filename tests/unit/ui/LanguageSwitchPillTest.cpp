/*
 * Tests LanguageSwitchPill through inline QML that puts two pills, each on its own
 * ViewModelBridge, beside a PresentationDrawer and a QuickPreviewToast that read the same model.
 * The fixture starts in Korean with no toast. It passes both bridges and a saved video item as
 * required properties. Tests check segment colours, fixed labels, padding and tooltip text. They
 * check that a click on the other language updates the model, the toast, every text in the view
 * and both pills together, and that a click on the selected segment changes nothing. texts() and
 * hasHangul find Korean text anywhere in the view.
 */
#include <algorithm>

#include "ViewFixture.h"
#include "core/SavedMediaItem.h"
#include "ui/ViewModelBridge.h"
#include "model/session/SessionModel.h"

using namespace Qt::StringLiterals;

namespace {

// Two pills, as two windows would show them, beside views of the bar and the
// quick preview that read the same model.
const QByteArray pillsAndViews = R"(
import QtQuick
import Brivora.Ui
Column {
    id: root
    required property QtObject vm
    required property ViewModelBridge bridge
    required property ViewModelBridge otherBridge
    required property var item
    ControlBarState {
        id: barFrame
        model: root.vm
    }
    LanguageSwitchPill {
        objectName: "pill"
        vm: root.bridge
    }
    LanguageSwitchPill {
        objectName: "otherPill"
        vm: root.otherBridge
    }
    PresentationDrawer {
        vm: root.vm
        frame: barFrame
    }
    QuickPreviewToast {
        vm: root.vm
        item: root.item
    }
}
)";

// True when any character is in the Hangul script; an empty string gives false.
bool hasHangul(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Hangul; });
}

class LanguageSwitchPillTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    model->preferences().setLanguage(AppLanguage::ko);
    model->session().setStatusToastMessage(std::nullopt);
    // Two bridges over one model stand for two windows; each is given an empty callable.
    bridge = std::make_unique<ViewModelBridge>(*model, [] {});
    otherBridge = std::make_unique<ViewModelBridge>(*model, [] {});
    // The item reaches QML as a plain map, with its kind passed as an integer.
    const SavedMediaItem saved(root() + u"/lecture.mp4"_s, SavedMediaItem::Kind::video, std::nullopt, std::nullopt);
    ASSERT_NO_FATAL_FAILURE(loadInline(
        pillsAndViews, {{u"bridge"_s, QVariant::fromValue<QObject*>(bridge.get())},
                        {u"otherBridge"_s, QVariant::fromValue<QObject*>(otherBridge.get())},
                        {u"item"_s, QVariantMap{{u"url"_s, saved.url}, {u"kind"_s, static_cast<int>(saved.kind)}}}}));
  }
  // The view is torn down first, while the bridges its pills are bound to still exist.
  void TearDown() override {
    ViewFixture::TearDown();
    bridge.reset();
    otherBridge.reset();
  }

  QQuickItem* segment(const char* pill, const char* language) const {
    // The search runs only under the named pill, so the two pills' equally named segments are told
    // apart.
    return item(("languageSegment_" + QByteArray(language)).constData(), item(pill));
  }
  static QQuickItem* part(QQuickItem* segment, const char* name) {
    return segment->property(name).value<QQuickItem*>();
  }
  // The text of the pill's hover tip, held by the tip's attached object.
  QString help() const {
    // Returns <missing> when no attached tooltip object is among the pill's children, so a missing
    // tip fails the comparison with a readable value.
    for (const QObject* child : item("pill")->children()) {
      if (child->inherits("QQuickToolTipAttached")) return child->property("text").toString();
    }
    return u"<missing>"_s;
  }
  // Every text the view shows, the symbols' glyphs aside.
  QStringList texts() const {
    QStringList found;
    collectTexts(rootItem(), found);
    return found;
  }
  // The walk is depth-first with a parent's text before its children's, so two walks of an
  // unchanged view list texts in the same order.
  static void collectTexts(QQuickItem* parent, QStringList& found) {
    for (QQuickItem* child : parent->childItems()) {
      if (child->inherits("QQuickText")) found << child->property("text").toString();
      collectTexts(child, found);
    }
  }

  std::unique_ptr<ViewModelBridge> bridge;
  std::unique_ptr<ViewModelBridge> otherBridge;
};

TEST_F(LanguageSwitchPillTest, TheSelectedSegmentIsGreenWithBlackTextTheOtherClear) {
  struct Case {
    AppLanguage language;
    const char* selected;
    const char* other;
    QString help;
  };
  const Case cases[] = {{AppLanguage::ko, "ko", "en", u"표시 언어 변경 (한국어 / English)"_s},
                        {AppLanguage::en, "en", "ko", u"Switch display language (Korean / English)"_s}};
  for (const Case& c : cases) {
    model->preferences().setLanguage(c.language);
    settle();
    QQuickItem* selected = segment("pill", c.selected);
    QQuickItem* other = segment("pill", c.other);
    // The selected segment has a green fill and black text; the other has a fully transparent fill
    // and light grey text.
    EXPECT_THAT(colour(part(selected, "background")), IsColour(rgba(0.3, 0.94, 0.5)));
    EXPECT_THAT(colour(part(selected, "contentItem")), IsColour(rgba(0, 0, 0)));
    EXPECT_EQ(colour(part(other, "background")).alpha(), 0);
    EXPECT_THAT(colour(part(other, "contentItem")), IsColour(white(0.75)));
    // The labels never change with the language.
    EXPECT_EQ(part(segment("pill", "ko"), "contentItem")->property("text").toString(), u"한글"_s);
    EXPECT_EQ(part(segment("pill", "en"), "contentItem")->property("text").toString(), u"ENG"_s);
    EXPECT_EQ(help(), c.help);
  }
}

TEST_F(LanguageSwitchPillTest, ThePillIsACapsuleOfPaddedSegments) {
  QQuickItem* pill = item("pill");
  QQuickItem* korean = segment("pill", "ko");
  QQuickItem* english = segment("pill", "en");
  EXPECT_THAT(colour(pill), IsColour(white(0.09)));
  QObject* border = pill->property("border").value<QObject*>();
  EXPECT_THAT(border->property("color").value<QColor>(), IsColour(white(0.14)));
  EXPECT_DOUBLE_EQ(border->property("width").toDouble(), 1);
  EXPECT_DOUBLE_EQ(pill->property("radius").toDouble(), pill->height() / 2);
  for (QQuickItem* segmentItem : {korean, english}) {
    QQuickItem* label = part(segmentItem, "contentItem");
    const QFont font = label->property("font").value<QFont>();
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_TRUE(font.bold());
    // Labels get 16 of horizontal and 8 of vertical padding in all. Radii of half the height make
    // the pill and each segment a capsule.
    EXPECT_DOUBLE_EQ(segmentItem->width(), label->implicitWidth() + 16);
    EXPECT_DOUBLE_EQ(segmentItem->height(), label->implicitHeight() + 8);
    EXPECT_DOUBLE_EQ(part(segmentItem, "background")->property("radius").toDouble(), segmentItem->height() / 2);
  }
  // 2 around the segments and 2 between them.
  EXPECT_DOUBLE_EQ(pill->width(), korean->width() + english->width() + 2 + 4);
  // The gap runs from the Korean segment's right edge to the English segment's left edge, both
  // mapped into the pill's coordinates.
  EXPECT_DOUBLE_EQ(english->mapToItem(pill, {0, 0}).x() - korean->mapToItem(pill, {korean->width(), 0}).x(), 2);
}

TEST_F(LanguageSwitchPillTest, AClickSwitchesTheLanguageAndEveryTextAndBothPillsAtOnce) {
  const QStringList korean = texts();
  // The Korean start must show some Hangul besides the ko label, or the later check for no Hangul
  // would prove nothing.
  EXPECT_TRUE(std::any_of(korean.begin(), korean.end(),
                          [](const QString& text) { return text != u"한글"_s && hasHangul(text); }));

  click(segment("pill", "en"));
  // Model, language and toast are checked right after the click, before settle().
  EXPECT_EQ(model->preferences().appLanguage(), AppLanguage::en);
  EXPECT_EQ(model->session().statusToastMessage(), u"Switched language to English."_s);
  settle();
  for (const QString& text : texts()) {
    // The ko label reads the same in both languages, so it is the one text allowed to keep Hangul.
    if (text != u"한글"_s) {
      EXPECT_FALSE(hasHangul(text)) << text.toStdString();
    }
  }
  // Texts from the drawer and the preview toast show that the other views follow, not only the
  // pill.
  EXPECT_TRUE(texts().contains(u"Open Drawing Bar"_s));
  EXPECT_TRUE(texts().contains(u"Recording Saved"_s));
  // The second pill was never clicked, yet it shows English as selected.
  EXPECT_THAT(colour(part(segment("otherPill", "en"), "background")), IsColour(rgba(0.3, 0.94, 0.5)));

  click(segment("otherPill", "ko"));
  EXPECT_EQ(model->preferences().appLanguage(), AppLanguage::ko);
  settle();
  // Switching back through the other pill must give the first Korean texts exactly and in the same
  // order.
  EXPECT_EQ(texts(), korean);
  EXPECT_THAT(colour(part(segment("pill", "ko"), "background")), IsColour(rgba(0.3, 0.94, 0.5)));
}

TEST_F(LanguageSwitchPillTest, ClickingTheSelectedSegmentChangesNothing) {
  int languageChanges = 0;
  // Counts language changes; a click on the segment already selected must leave the count at zero
  // and set no toast.
  model->onLanguageChanged = [&] { ++languageChanges; };
  const QStringList before = texts();
  click(segment("pill", "ko"));
  settle();
  EXPECT_EQ(model->preferences().appLanguage(), AppLanguage::ko);
  EXPECT_EQ(languageChanges, 0);
  EXPECT_FALSE(model->session().statusToastMessage().has_value());
  EXPECT_EQ(texts(), before);
}

}  // namespace
