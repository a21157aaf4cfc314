/*
 * Checks the free-space guard: its fixed stop and warning thresholds, how a byte count becomes a
 * label, when a folder counts as critically full, and how an unknown volume reads. Free space
 * comes from a replaceable source. The tests set that source and later clear it with nullptr to go
 * back to measuring the real volume.
 */
#include "core/DiskSpaceGuard.h"
#include "core/Localization.h"

#include "IsolatedEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
class DiskSpaceGuardTest : public IsolatedEnvironment {};
}  // namespace

TEST_F(DiskSpaceGuardTest, thresholds) {
  // 524,288,000 is 500 × 1024² and 2,147,483,648 is 2 × 1024³, so the labels below count in powers
  // of 1024.
  EXPECT_EQ(DiskSpaceGuard::criticalStopThresholdBytes, 524'288'000);
  EXPECT_EQ(DiskSpaceGuard::lowWarningThresholdBytes, 2'147'483'648);
}

TEST_F(DiskSpaceGuardTest, labelsUseAFullStopInEveryLocale) {
  // Below 1024³ bytes the label shows whole megabytes, so one byte under shows 1024 MB after
  // rounding. From 1024³ up it shows gigabytes with one decimal, so 5,905,580,032 is 5.5 GB.
  const std::pair<int64_t, const char*> rows[] = {
      {1'073'741'824, "1.0 GB"}, {1'073'741'823, "1024 MB"}, {0, "0 MB"},
      {5'905'580'032, "5.5 GB"}, {524'288'000, "500 MB"},   {1'610'612'736, "1.5 GB"},
  };
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German));  // a comma-decimal locale
  for (const auto& [bytes, label] : rows) {
    EXPECT_EQ(DiskSpaceGuard::formattedFreeSpace(bytes), QString::fromUtf8(label)) << bytes;
  }
  // Puts the default locale back so that later tests are not affected.
  QLocale::setDefault(previous);
}

TEST_F(DiskSpaceGuardTest, criticallyFullIsStrictlyBelowTheStopThreshold) {
  const std::pair<std::optional<int64_t>, bool> rows[] = {
      {524'287'999, true}, {524'288'000, false}, {0, true}, {std::nullopt, false}};
  for (const auto& [bytes, full] : rows) {
    DiskSpaceGuard::setFreeSpaceSource([bytes](const QString&) { return bytes; });
    EXPECT_EQ(DiskSpaceGuard::isCriticallyFull(root()), full) << bytes.value_or(-1);
  }
  DiskSpaceGuard::setFreeSpaceSource(nullptr);
}

TEST_F(DiskSpaceGuardTest, unknownSpaceReadsAsChecking) {
  const QString missing = root() + u"/removed-drive/Solvane"_s;
  EXPECT_FALSE(DiskSpaceGuard::availableBytes(missing));
  EXPECT_FALSE(DiskSpaceGuard::availableBytes(u""_s));
  L10n::setCurrent(AppLanguage::ko);
  EXPECT_EQ(DiskSpaceGuard::formattedFreeSpace(missing), u"용량 확인 중"_s);
  L10n::setCurrent(AppLanguage::en);
  EXPECT_EQ(DiskSpaceGuard::formattedFreeSpace(missing), u"Checking…"_s);
}

TEST_F(DiskSpaceGuardTest, measuresTheVolumeOfAnExistingFolder) {
  const auto bytes = DiskSpaceGuard::availableBytes(root());
  ASSERT_TRUE(bytes);
  EXPECT_GT(*bytes, 0);
  EXPECT_EQ(DiskSpaceGuard::formattedFreeSpace(root()), DiskSpaceGuard::formattedFreeSpace(*bytes));
}

TEST_F(DiskSpaceGuardTest, aStandInSourceAnswersUntilItIsRemoved) {
  DiskSpaceGuard::setFreeSpaceSource([](const QString&) { return std::optional<int64_t>(524'287'999); });
  EXPECT_EQ(DiskSpaceGuard::availableBytes(root()), 524'287'999);
  // 524,287,999 bytes is just under 500 × 1024², and it rounds up to a 500 MB label.
  EXPECT_EQ(DiskSpaceGuard::formattedFreeSpace(root()), u"500 MB"_s);

  DiskSpaceGuard::setFreeSpaceSource(nullptr);
  EXPECT_NE(DiskSpaceGuard::availableBytes(root()), 524'287'999);
  EXPECT_FALSE(DiskSpaceGuard::availableBytes(root() + u"/removed-drive"_s));
}
