/*
 * All three actions go through set, which stores the text and the warning flag and always emits
 * `changed`, even when nothing differs. An empty text hides the line.
 */
#include "ui/library/LibraryFeedback.h"

using namespace Qt::StringLiterals;

void LibraryFeedback::showSuccess(const QString& text) { set(text, false); }

void LibraryFeedback::showFailure(const QString& reason) { set(u"⚠️ "_s + reason, true); }

void LibraryFeedback::clear() { set({}, false); }

void LibraryFeedback::set(const QString& text, bool isWarning) {
  text_ = text;
  isWarning_ = isWarning;
  emit changed();
}
