/*
 * Opens the legal terms window through the shell fixture and checks its behaviour. It covers how
 * the two checkboxes gate the accept button and what accept and decline do to the consent store
 * and the fixture's quit count. It also covers how the language segment rewrites the texts while
 * keeping the ticks, and when the title bar may close the window.
 */
#include "ShellFixture.h"

#include "model/services/LegalConsentStore.h"

using namespace Qt::StringLiterals;

namespace {

class ConsentWindowTest : public ShellFixture {
 protected:
  // Opens the terms window and looks it up by kind; tests that rely on it assert that it is
  // non-null.
  SecondaryWindow* openTerms() {
    windows->openLegalTermsWindow();
    return windows->window(SecondaryWindowKind::legalTerms);
  }
};

TEST_F(ConsentWindowTest, AcceptIsEnabledOnlyWhileBothBoxesAreTicked) {
  SecondaryWindow* terms = openTerms();
  ASSERT_NE(terms, nullptr);
  struct Step {
    const char* box;
    bool acceptEnabled;
  };
  const Step steps[] = {{"copyrightCheck", false}, {"termsCheck", true}, {"copyrightCheck", false}, {"copyrightCheck", true}};
  EXPECT_FALSE(item(terms, "acceptButton")->isEnabled());
  for (const Step& step : steps) {
    click(terms, step.box);
    EXPECT_EQ(item(terms, "acceptButton")->isEnabled(), step.acceptEnabled) << step.box;
  }
}

TEST_F(ConsentWindowTest, AcceptRecordsTheConsentAndHidesTheWindow) {
  // Precondition: the consent modal is pending before acceptance.
  ASSERT_TRUE(model->startupGate().showLegalConsentModal());
  SecondaryWindow* terms = openTerms();
  click(terms, "copyrightCheck");
  click(terms, "termsCheck");
  click(terms, "acceptButton");
  EXPECT_TRUE(model->startupGate().legalConsentStore().hasAcceptedLegalTerms());
  EXPECT_FALSE(model->startupGate().showLegalConsentModal());
  // Visibility is checked only after spinning the event loop, so the hide may be deferred.
  ModelHarness::spin();
  EXPECT_FALSE(terms->isVisible());
  EXPECT_EQ(quits, 0);
}

TEST_F(ConsentWindowTest, DeclineQuitsThroughTheProgramsQuit) {
  click(openTerms(), "declineButton");
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(model->startupGate().legalConsentStore().hasAcceptedLegalTerms());
}

TEST_F(ConsentWindowTest, TheLanguageSwitchRewritesTheTextsAndKeepsTheTicks) {
  model->preferences().setLanguage(AppLanguage::ko);
  SecondaryWindow* terms = openTerms();
  click(terms, "copyrightCheck");
  EXPECT_EQ(text(terms, "titleText"), AppBrand::fullName + u" — 이용약관 및 저작권 준수 안내"_s);

  click(terms, "languageSegment_en");
  EXPECT_EQ(model->preferences().appLanguage(), AppLanguage::en);
  EXPECT_EQ(text(terms, "titleText"), AppBrand::fullName + u" — Terms of Use & Copyright Notice"_s);
  EXPECT_EQ(text(terms, "declineButton"), u"Decline & Quit"_s);
  EXPECT_EQ(text(terms, "acceptButton"), u"Accept & Continue to "_s + AppBrand::shortName);
  EXPECT_TRUE(item(terms, "copyrightCheck")->property("checked").toBool());
  EXPECT_FALSE(item(terms, "termsCheck")->property("checked").toBool());
}

TEST_F(ConsentWindowTest, ArticleTwoHasOneBulletInEnglishAndTwoInKorean) {
  const std::pair<AppLanguage, int> cases[] = {{AppLanguage::en, 1}, {AppLanguage::ko, 2}};
  SecondaryWindow* terms = openTerms();
  for (const auto& [language, bullets] : cases) {
    model->preferences().setLanguage(language);
    const QString body = item(terms, "article2")->property("body").toString();
    EXPECT_EQ(body.count(u"•"_s), bullets);
  }
}

TEST_F(ConsentWindowTest, ArticleTwoNamesThisPlatformsOperatingSystem) {
  SecondaryWindow* terms = openTerms();
  model->preferences().setLanguage(AppLanguage::ko);
  const QString body = item(terms, "article2")->property("body").toString();
  EXPECT_TRUE(body.startsWith(u"• 본 소프트웨어는 운영체제(Linux) 및 콘텐츠 제공자의 기술적 보호조치"_s)) << body.toStdString();
}

TEST_F(ConsentWindowTest, WithoutConsentTheWindowCannotBeClosedFromItsTitleBar) {
  SecondaryWindow* terms = openTerms();
  EXPECT_FALSE(terms->flags().testFlag(Qt::WindowCloseButtonHint));
  terms->close();
  EXPECT_TRUE(terms->isVisible());
}

TEST_F(ConsentWindowTest, CreatedAfterConsentTheWindowCanBeClosed) {
  // Consent is recorded before the window is created, so it gets the close button hint.
  acceptTerms();
  SecondaryWindow* terms = openTerms();
  EXPECT_TRUE(terms->flags().testFlag(Qt::WindowCloseButtonHint));
  terms->close();
  EXPECT_FALSE(terms->isVisible());
}

}  // namespace
