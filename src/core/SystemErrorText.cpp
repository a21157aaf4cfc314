/*
 * Maps the errno values a user can act on to short clauses in the interface language via tr, with
 * related codes sharing one text; any other value falls back to the standard library's message in
 * the local 8-bit encoding.
 */
#include "core/SystemErrorText.h"

#include "core/Localization.h"

#include <cerrno>
#include <system_error>

using namespace Qt::StringLiterals;

QString systemErrorText(int errorNumber) {
  switch (errorNumber) {
    case EACCES:
    case EPERM:
      return tr(u"권한 없음"_s, u"permission denied"_s);
    case EROFS:
      return tr(u"읽기 전용 디스크"_s, u"read-only disk"_s);
    case ENOSPC:
    case EDQUOT:
      return tr(u"디스크 공간 부족"_s, u"no space left on the disk"_s);
    case ENOTDIR:
      return tr(u"폴더 자리에 같은 이름의 파일이 있음"_s, u"a file is in the folder's place"_s);
    case ENOENT:
      return tr(u"파일이나 폴더가 없음"_s, u"no such file or folder"_s);
    case ENAMETOOLONG:
      return tr(u"이름이 너무 김"_s, u"the name is too long"_s);
    case EIO:
      return tr(u"디스크 입출력 오류"_s, u"a disk input/output error"_s);
    default:
      // generic_category gives the standard strerror-style text for any value not listed above.
      return QString::fromLocal8Bit(std::generic_category().message(errorNumber));
  }
}
