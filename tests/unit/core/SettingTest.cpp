// A declared setting reads and writes through one rule: loading refuses or
// normalises a stored value, and writing refuses or normalises a value the
// same way, so that what is written loads back unchanged.
#include "core/Setting.h"

#include "IsolatedEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Each test gets a store backed by settings.ini under root().
class SettingTest : public IsolatedEnvironment {
 protected:
  SettingsStore store{root() + u"/settings.ini"_s};
};

// rate refuses instead of normalising: only 30 or 60 pass. Any other stored number, such as 45,
// loads as nothing, and loadOrFallback then gives the default of 30.
const Setting<int, long long> rate{"Test.rate", 30, [](const long long& stored) -> std::optional<int> {
                                     if (stored == 30 || stored == 60) return static_cast<int>(stored);
                                     return std::nullopt;
                                   }};
// counter normalises by clamping into 1 to 100, so a stored -4 loads as 1 and a saved 500 is
// written as 100.
const Setting<int, long long> counter{"Test.counter", 1, [](const long long& stored) -> std::optional<int> {
                                        return static_cast<int>(std::clamp<long long>(stored, 1, 100));
                                      }};
// flag is declared with one template argument and no rule.
const Setting<bool> flag{"Test.flag", false};

TEST_F(SettingTest, anAbsentKeyLoadsNothingAndTheFallbackStands) {
  EXPECT_EQ(rate.load(store), std::nullopt);
  EXPECT_EQ(rate.loadOrFallback(store), 30);
  EXPECT_EQ(flag.load(store), std::nullopt);
}

TEST_F(SettingTest, loadingAppliesTheRuleToTheStoredForm) {
  store.setString(u"Test.rate"_s, u"60"_s);
  EXPECT_EQ(rate.load(store), 60);
  store.setString(u"Test.rate"_s, u"45"_s);
  EXPECT_EQ(rate.load(store), std::nullopt);
  EXPECT_EQ(rate.loadOrFallback(store), 30);
  store.setString(u"Test.counter"_s, u"-4"_s);
  EXPECT_EQ(counter.load(store), 1);
  // The stored text "1" loads as true for a bool setting.
  store.setString(u"Test.flag"_s, u"1"_s);
  EXPECT_EQ(flag.load(store), true);
}

TEST_F(SettingTest, aRefusedValueIsNotWritten) {
  EXPECT_EQ(rate.save(store, 60), 60);
  EXPECT_EQ(rate.save(store, 45), std::nullopt);
  // The refused save of 45 left the earlier 60 in the store.
  EXPECT_EQ(store.string(u"Test.rate"_s), u"60"_s);
}

TEST_F(SettingTest, aNormalisedValueIsWrittenAsItLoads) {
  EXPECT_EQ(counter.save(store, 500), 100);
  EXPECT_EQ(store.string(u"Test.counter"_s), u"100"_s);
  EXPECT_EQ(counter.load(store), 100);
}

TEST_F(SettingTest, writesUseTheStoresOwnForms) {
  flag.save(store, true);
  EXPECT_EQ(store.string(u"Test.flag"_s), u"true"_s);
  // A new store on the same path reads the same text, so the form reached the file and not only
  // the in-memory copy.
  EXPECT_EQ(SettingsStore(store.filePath()).string(u"Test.flag"_s), u"true"_s);
}

}  // namespace
