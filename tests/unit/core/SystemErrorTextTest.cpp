/*
 * Tests systemErrorText, which turns an errno value into a short message in the current interface
 * language. Errors with a clear remedy get fixed Korean and English texts, and codes with the same
 * remedy share one text. Any other code comes back as the C library's strerror text in both
 * languages.
 */
#include "core/Localization.h"
#include "core/SystemErrorText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Switches the language for this one call only and then restores the previous language, so the
// rows and later tests keep the language they set.
QString textIn(AppLanguage language, int errorNumber) {
  const AppLanguage before = L10n::current();
  L10n::setCurrent(language);
  const QString text = systemErrorText(errorNumber);
  L10n::setCurrent(before);
  return text;
}

}  // namespace

// Errors with the same remedy share a text; the rest keep the system's words.
TEST(SystemErrorText, actionableErrorsInBothLanguagesOthersAsTheSystemSaysThem) {
  struct Row {
    int errorNumber;
    QString korean;
    QString english;
  };
  // EBUSY stands for the codes without a mapped text, and its expected text is taken from strerror
  // at run time, so the row does not depend on the platform's wording.
  const QString busy = QString::fromLocal8Bit(std::strerror(EBUSY));
  const Row rows[] = {
      {EACCES, u"권한 없음"_s, u"permission denied"_s},
      {EPERM, u"권한 없음"_s, u"permission denied"_s},
      {EROFS, u"읽기 전용 디스크"_s, u"read-only disk"_s},
      {ENOSPC, u"디스크 공간 부족"_s, u"no space left on the disk"_s},
      {EDQUOT, u"디스크 공간 부족"_s, u"no space left on the disk"_s},
      {ENOTDIR, u"폴더 자리에 같은 이름의 파일이 있음"_s, u"a file is in the folder's place"_s},
      {ENOENT, u"파일이나 폴더가 없음"_s, u"no such file or folder"_s},
      {ENAMETOOLONG, u"이름이 너무 김"_s, u"the name is too long"_s},
      {EIO, u"디스크 입출력 오류"_s, u"a disk input/output error"_s},
      {EBUSY, busy, busy},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(textIn(AppLanguage::ko, row.errorNumber), row.korean) << row.errorNumber;
    EXPECT_EQ(textIn(AppLanguage::en, row.errorNumber), row.english) << row.errorNumber;
  }
}
