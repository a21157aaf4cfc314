// The watermark card of the recording and AI tab over the model: each
// control writes the stored watermark, and a logo that cannot be drawn is
// named as such while the watermark goes on with its text.
#include "SettingsTabFixture.h"

#include "capture/compositor/WatermarkBadge.h"
#include "core/WatermarkConfig.h"

#include <QImage>

using namespace Qt::StringLiterals;

namespace {

// The settings key under which the watermark is stored; storedWatermark decodes what is stored
// under it, and the failure message in the table loop prints its raw value.
const QString watermarkKey = u"Brivora.watermarkConfig.v1"_s;

class WatermarkCardTest : public SettingsTabFixture {
 protected:
  // English is set before the tab loads, so every expected label below is the English one.
  void SetUp() override {
    SettingsTabFixture::SetUp();
    model->preferences().setLanguage(AppLanguage::en);
    // ASSERT_NO_FATAL_FAILURE ends SetUp, and with it the test, when the tab did not load.
    ASSERT_NO_FATAL_FAILURE(loadTab(u"RecordingAITab.qml"_s));
  }

  // When nothing is stored, or what is stored does not decode, the result is a config whose custom
  // text is "<nothing stored>". A comparison then fails with a readable value rather than matching
  // a default config by chance.
  WatermarkConfig storedWatermark() const {
    const auto data = stored().data(watermarkKey);
    const auto config = data ? WatermarkConfig::decode(*data) : std::nullopt;
    return config.value_or(WatermarkConfig{.customText = u"<nothing stored>"_s});
  }
  // Empty while the problem row is hidden, so one equality checks both that no problem is shown
  // and what a shown problem says.
  QString logoProblem() const { return shown("logoProblemRow") ? text("logoProblemRow", "logoProblem") : QString(); }

  // Writes a 40×20 solid red PNG into the test's root and returns its path. It uses EXPECT rather
  // than ASSERT because gtest's fatal assertions only work in functions that return void.
  QString writeLogo(const QString& name) const {
    const QString path = root() + u"/"_s + name;
    QImage logo(40, 20, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    EXPECT_TRUE(logo.save(path));
    return path;
  }
};

// Defaults as the card shows them: switch off, an empty text field with a placeholder, no logo,
// top-right corner, opacity 78%.
TEST_F(WatermarkCardTest, TheDefaultWatermarkIsShownAsOffWithTextOnly) {
  EXPECT_EQ(item("watermarkSwitch")->property("text").toString(), u"Watermark OFF"_s);
  EXPECT_FALSE(item("watermarkSwitch")->property("checked").toBool());
  EXPECT_EQ(item("watermarkText")->property("text").toString(), QString());
  EXPECT_EQ(item("watermarkText")->property("placeholderText").toString(), u"e.g. © My Studio • All Rights Reserved"_s);
  EXPECT_EQ(text("watermarkCard", "logoName"), u"No logo selected (Text only)"_s);
  EXPECT_FALSE(shown("clearLogoButton"));
  EXPECT_FALSE(shown("logoProblemRow"));
  EXPECT_EQ(shownText(item("cornerPicker")), u"Top-Right"_s);
  EXPECT_EQ(text("watermarkCard", "opacityText"), u"Opacity 78%"_s);
}

// The fake file chooser is primed with the logo before the table runs, so the chooseLogoButton row
// gets that path.
TEST_F(WatermarkCardTest, EachControlWritesTheStoredWatermark) {
  const QString logo = writeLogo(u"studio.png"_s);
  harness.fileChooser.file = logo;
  struct Row {
    const char* control;
    std::function<void()> use;
    std::function<bool(const WatermarkConfig&)> holds;
  };
  // The rows run in order, and each one starts from the state the previous one left. The second
  // switch click turns the watermark off, so the logo row can show that choosing a logo turns it
  // back on. Clearing the logo leaves it on. The slider's left end writes 0.2, not 0.
  const Row table[] = {
      {"watermarkSwitch", [&] { click("watermarkSwitch"); }, [](const WatermarkConfig& c) { return c.isEnabled; }},
      {"watermarkText",
       [&] {
         // The click gives the field focus. Each character is then sent as a key event that
         // carries it as text, since Key_unknown has no key code of its own.
         click("watermarkText");
         for (const QChar typed : u"© Lab"_s)
           QTest::sendKeyEvent(QTest::Click, view.get(), Qt::Key_unknown, QString(typed), Qt::NoModifier);
       },
       [](const WatermarkConfig& c) { return c.customText == u"© Lab"_s; }},
      {"cornerPicker", [&] { pick("cornerPicker", u"Bottom-Left"_s); },
       [](const WatermarkConfig& c) { return c.corner == WatermarkCorner::bottomLeft; }},
      {"opacitySlider (right end)", [&] { clickSlider("opacitySlider", 1); },
       [](const WatermarkConfig& c) { return std::abs(c.opacity - 1.0) < 1e-3; }},
      {"opacitySlider (left end)", [&] { clickSlider("opacitySlider", 0); },
       [](const WatermarkConfig& c) { return std::abs(c.opacity - 0.2) < 1e-3; }},
      {"watermarkSwitch (off)", [&] { click("watermarkSwitch"); }, [](const WatermarkConfig& c) { return !c.isEnabled; }},
      // Choosing a logo switches the watermark on.
      {"chooseLogoButton", [&] { click("chooseLogoButton"); },
       [&](const WatermarkConfig& c) { return c.logoImagePath == logo && c.isEnabled; }},
      {"clearLogoButton", [&] { click("clearLogoButton"); },
       [](const WatermarkConfig& c) { return c.logoImagePath.isEmpty() && c.isEnabled; }},
  };
  // settle lets the click reach the model and the store before the stored watermark is decoded and
  // checked.
  for (const Row& row : table) {
    row.use();
    settle();
    EXPECT_TRUE(row.holds(storedWatermark())) << row.control << ": " << stored().data(watermarkKey).value_or("nothing").toStdString();
  }
  // Every edit kept the others.
  const WatermarkConfig last = storedWatermark();
  // The text, the corner and the untouched scalePercent of 100 survive the later edits. The
  // preferences hold exactly what was stored.
  EXPECT_EQ(last.customText, u"© Lab"_s);
  EXPECT_EQ(last.corner, WatermarkCorner::bottomLeft);
  EXPECT_EQ(last.scalePercent, 100);
  EXPECT_EQ(model->preferences().watermarkConfig(), last);
}

// The card names the file alone rather than its path, shows the clear button, and reads ON. The
// chooser was asked for png, jpg and jpeg only.
TEST_F(WatermarkCardTest, AChosenLogoIsNamedWithItsClearButton) {
  harness.fileChooser.file = writeLogo(u"studio.png"_s);
  click("chooseLogoButton");
  settle();
  EXPECT_EQ(text("watermarkCard", "logoName"), u"studio.png"_s);
  EXPECT_TRUE(shown("clearLogoButton"));
  EXPECT_EQ(item("watermarkSwitch")->property("text").toString(), u"Watermark ON"_s);
  EXPECT_FALSE(shown("logoProblemRow"));
  EXPECT_EQ(harness.fileChooser.fileExtensions, (QStringList{u"png"_s, u"jpg"_s, u"jpeg"_s}));
}

// The config is set with an existing logo, so no problem is shown at first.
TEST_F(WatermarkCardTest, ALogoThatCannotBeDrawnIsNamedAndTheTextGoesOnAlone) {
  const QString logo = writeLogo(u"studio.png"_s);
  WatermarkConfig config;
  config.isEnabled = true;
  config.customText = u"© Lab"_s;
  config.logoImagePath = logo;
  model->preferences().setWatermarkConfig(config);
  settle();
  EXPECT_EQ(logoProblem(), QString());

  // The file goes while the window is away.
  ASSERT_TRUE(QFile::remove(logo));
  // After the file is removed, the window is hidden and shown again before the card is expected to
  // name the missing file. The name it shows stays that of the stored path.
  view->hide();
  view->show();
  settle();
  EXPECT_EQ(text("watermarkCard", "logoName"), u"studio.png"_s);
  EXPECT_EQ(logoProblem(), u"The logo file is missing. Until you choose it again, the watermark shows the text alone."_s);

  // A file of that name that is no picture.
  QFile broken(logo);
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not an image");
  broken.close();
  view->hide();
  view->show();
  settle();
  EXPECT_EQ(logoProblem(),
            u"The logo file is not a readable image. Until you choose another PNG/JPG, the watermark shows the text alone."_s);

  // The stored watermark is left as it was, and the picture gets the text alone.
  EXPECT_EQ(storedWatermark(), config);
  // Rendering at 1280×720 with the broken logo must give the same image as the same config with
  // its logo path cleared. An unreadable logo is drawn as text alone, while the stored config
  // keeps its path.
  WatermarkConfig textOnly = config;
  textOnly.logoImagePath.clear();
  const auto drawn = WatermarkBadge::render(1280, 720, config);
  const auto expected = WatermarkBadge::render(1280, 720, textOnly);
  ASSERT_TRUE(drawn && expected);
  EXPECT_EQ(drawn->image, expected->image);

  // A language change alone re-translates the problem text, with no re-showing of the window.
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(logoProblem(), u"로고 파일을 이미지로 읽을 수 없습니다. 다른 PNG/JPG를 고를 때까지 워터마크는 문구만 새깁니다."_s);
}

// An opacity of 0.555 shows as 55%, not the 56% that rounding would give. A stored 0.1 reads as
// 10%, puts the slider at position 0, and is left at 0.1 rather than raised to the 0.2 that the
// slider's left end writes.
TEST_F(WatermarkCardTest, TheOpacityTextDropsTheFractionAndALowStoredOpacityIsKept) {
  WatermarkConfig config;
  config.opacity = 0.555;
  model->preferences().setWatermarkConfig(config);
  settle();
  EXPECT_EQ(text("watermarkCard", "opacityText"), u"Opacity 55%"_s);

  config.opacity = 0.1;
  model->preferences().setWatermarkConfig(config);
  settle();
  EXPECT_EQ(text("watermarkCard", "opacityText"), u"Opacity 10%"_s);
  EXPECT_DOUBLE_EQ(item("opacitySlider")->property("position").toDouble(), 0.0);
  EXPECT_DOUBLE_EQ(model->preferences().watermarkConfig().opacity, 0.1);
}

// The custom text is stored before Korean is chosen. Labels, the four corner options in their
// order and the opacity text change, while the typed text stays as it was.
TEST_F(WatermarkCardTest, TextsFollowTheLanguageAndTheTypedTextStays) {
  WatermarkConfig config;
  config.customText = u"© Lab"_s;
  model->preferences().setWatermarkConfig(config);
  model->preferences().setLanguage(AppLanguage::ko);
  settle();
  EXPECT_EQ(item("watermarkSwitch")->property("text").toString(), u"워터마크 꺼짐"_s);
  EXPECT_EQ(options(item("cornerPicker")), (QStringList{u"우측 하단"_s, u"좌측 하단"_s, u"우측 상단"_s, u"좌측 상단"_s}));
  EXPECT_EQ(text("watermarkCard", "opacityText"), u"투명도 78%"_s);
  EXPECT_EQ(item("watermarkText")->property("text").toString(), u"© Lab"_s);
}

}  // namespace
