// Window requests go to the shell's callbacks after their preparation; the
// language switch stores the language, follows with the default prefix and
// tells the shell.
#include "IsolatedEnvironment.h"
#include "ModelHarness.h"

#include "core/SettingsStore.h"
#include "model/session/SessionModel.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Ties each test to one model built after the current language is set to Korean, so every test
// starts from Korean defaults; harness keeps that model alive for the whole test.
class WindowRequests : public IsolatedEnvironment {
 protected:
  // The language is set before build so that settings read during building see Korean, and the
  // spin lets the start-up work finish before any request is made.
  void SetUp() override {
    IsolatedEnvironment::SetUp();
    L10n::setCurrent(AppLanguage::ko);
    harness.build();
    ModelHarness::spin();
  }
  AppViewModel& model() { return harness.model(); }
  ModelHarness harness;
};

// One window request: a label for messages, the call that asks for the window, and a pointer to
// the model member holding the shell's callback for it, so one loop can set and check all six.
struct RequestRow {
  const char* what;
  void (*request)(AppViewModel&);
  std::function<void()> AppViewModel::*callback;
};

const RequestRow requestRows[] = {
    {"schedule", [](AppViewModel& m) { m.toggleScheduleWindow(); }, &AppViewModel::onRequestToggleScheduleWindow},
    {"settings", [](AppViewModel& m) { m.openSettingsWindow(1); }, &AppViewModel::onRequestOpenSettingsWindow},
    {"permission guide", [](AppViewModel& m) { m.openPermissionGuideWindow(); },
     &AppViewModel::onRequestOpenPermissionWindow},
    {"live setup", [](AppViewModel& m) { m.openLiveSetupWindow(); }, &AppViewModel::onRequestOpenLiveSetupWindow},
    {"library", [](AppViewModel& m) { m.openLibraryWindow(); }, &AppViewModel::onRequestOpenLibraryWindow},
    {"legal terms", [](AppViewModel& m) { m.openLegalTermsWindow(); }, &AppViewModel::onRequestOpenLegalWindow},
};

// All callbacks are installed before any request is made, so a request that also fired another
// window's callback would leave a second key in the map and fail the comparison.
TEST_F(WindowRequests, eachRequestCallsItsOwnCallbackOnly) {
  std::map<const char*, int> calls;
  for (const RequestRow& row : requestRows) model().*(row.callback) = [&calls, &row] { ++calls[row.what]; };
  for (const RequestRow& row : requestRows) {
    calls.clear();
    row.request(model());
    EXPECT_EQ(calls, (std::map<const char*, int>{{row.what, 1}})) << row.what;
  }
}

// With every callback empty the requests must still do their own work: the settings tab index is
// stored and the permission guide flag is raised even though no window is asked for.
TEST_F(WindowRequests, unsetCallbacksAreSkippedButThePreparationHappens) {
  for (const RequestRow& row : requestRows) row.request(model());
  EXPECT_EQ(model().preferences().requestedSettingsTabIndex(), 1);
  EXPECT_TRUE(model().startupGate().showPermissionGuide());
}

// The shell reads the tab index inside its callback, so the index must be stored before the
// callback runs; two calls, 3 then 1, check that each call stores its own value.
TEST_F(WindowRequests, settingsIndexIsStoredBeforeTheWindowIsAskedForEveryTime) {
  std::vector<int> indexSeenByShell;
  model().onRequestOpenSettingsWindow = [&] { indexSeenByShell.push_back(model().preferences().requestedSettingsTabIndex()); };
  model().openSettingsWindow(3);
  model().openSettingsWindow(1);
  EXPECT_EQ(indexSeenByShell, (std::vector{3, 1}));
}

TEST_F(WindowRequests, libraryRescansTheSaveFolderEachTimeItOpens) {
  int opened = 0;
  model().onRequestOpenLibraryWindow = [&] { ++opened; };
  // The file is written after the model is built, so it can only be listed if opening the library
  // scans the folder again.
  QFile file(model().preferences().saveDirectoryPath() + u"/lecture.mp4"_s);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.close();

  model().openLibraryWindow();
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(ModelHarness::spinUntil([&] { return model().library().libraryEntries().size() == 1; }));
}

// Each row starts from a language and a prefix and switches once; only the default prefix of the
// language being left is swapped, while a custom prefix or the other language's default stays.
TEST_F(WindowRequests, languageSwitchSwapsOnlyTheOtherLanguagesDefaultPrefix) {
  struct Row {
    const char* what;
    AppLanguage from;
    QString prefix;
    AppLanguage to;
    QString prefixAfter;
    QString toast;
  };
  const Row rows[] = {
      {"Korean default to English", AppLanguage::ko, u"수업녹화"_s, AppLanguage::en, u"Recording"_s,
       u"Switched language to English."_s},
      {"English default to Korean", AppLanguage::en, u"Recording"_s, AppLanguage::ko, u"수업녹화"_s,
       u"한국어로 전환되었습니다."_s},
      {"own prefix stays", AppLanguage::ko, u"Lecture"_s, AppLanguage::en, u"Lecture"_s,
       u"Switched language to English."_s},
      {"English default stays when switching to English", AppLanguage::ko, u"Recording"_s, AppLanguage::en,
       u"Recording"_s, u"Switched language to English."_s},
  };
  for (const Row& row : rows) {
    model().preferences().setLanguage(row.from);
    model().preferences().setFileNamePrefix(row.prefix);
    int languageCallbacks = 0;
    // The callback checks the stored language from inside, so the shell is told only after the
    // switch has taken effect.
    model().onLanguageChanged = [&] {
      ++languageCallbacks;
      EXPECT_EQ(model().preferences().appLanguage(), row.to) << row.what;
    };

    model().preferences().setLanguage(row.to);
    EXPECT_EQ(model().preferences().appLanguage(), row.to) << row.what;
    EXPECT_EQ(L10n::current(), row.to) << row.what;
    EXPECT_EQ(SettingsStore::shared().string(u"Brivora.appLanguage.v1"_s), rawValue(row.to)) << row.what;
    EXPECT_EQ(model().preferences().fileNamePrefix(), row.prefixAfter) << row.what;
    EXPECT_EQ(SettingsStore::shared().string(u"Brivora.fileNamePrefix"_s), row.prefixAfter) << row.what;
    EXPECT_EQ(languageCallbacks, 1) << row.what;
    EXPECT_EQ(model().session().statusToastMessage(), row.toast) << row.what;
    // Cleared so the next row's set-up switch does not run this row's lambda, which refers to a
    // row that has moved on.
    model().onLanguageChanged = nullptr;
  }
}

TEST_F(WindowRequests, switchingToTheLanguageInUseDoesNothing) {
  int languageCallbacks = 0;
  int notifications = 0;
  model().onLanguageChanged = [&] { ++languageCallbacks; };
  QObject::connect(&model().preferences(), &PreferencesModel::appLanguageChanged, [&] { ++notifications; });
  QObject::connect(&model().session(), &SessionModel::statusToastMessageChanged, [&] { ++notifications; });
  QObject::connect(&model().preferences(), &PreferencesModel::fileNamePrefixChanged, [&] { ++notifications; });
  // The stored key is removed first, so any write by the switch would make it reappear and fail
  // the last check.
  SettingsStore::shared().remove(u"Brivora.appLanguage.v1"_s);

  model().preferences().setLanguage(AppLanguage::ko);
  EXPECT_EQ(languageCallbacks, 0);
  EXPECT_EQ(notifications, 0);
  EXPECT_FALSE(SettingsStore::shared().contains(u"Brivora.appLanguage.v1"_s));
}

}  // namespace
