/*
 * Builds the display strings for a window candidate, shortening titles and app names by grapheme
 * clusters so a combined character or emoji is never cut in half.
 */
#include "core/WindowCandidate.h"

#include "core/Localization.h"

#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

int graphemeCount(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int count = 0;
  while (finder.toNextBoundary() > 0) ++count;
  return count;
}

QString graphemePrefix(const QString& text, int count) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype end = 0;
  for (int i = 0; i < count; ++i) {
    const qsizetype next = finder.toNextBoundary();
    if (next < 0) break;
    end = next;
  }
  return text.left(end);
}

QString WindowCandidate::displayLabel() const {
  const QString size = u" ("_s + QString::number(static_cast<long long>(frame.width())) + u"×"_s +
                       QString::number(static_cast<long long>(frame.height())) + u")"_s;
  const QString title = windowTitle.trimmed();
  if (title.isEmpty() || title == appName) return appName + size;
  // A title longer than 26 clusters keeps 26 plus an ellipsis; one of exactly 26 stays whole.
  const QString shown = graphemeCount(title) > 26 ? graphemePrefix(title, 26) + u"…"_s : title;
  return appName + u" · "_s + shown + size;
}

QString WindowCandidate::unnamedApp() { return tr(u"앱"_s, u"App"_s); }

QString WindowCandidate::shortAppBadge() const {
  QString name = appName;
  for (const auto& vendor : {u"Google "_s, u"Microsoft "_s, u"Apple "_s}) name.remove(vendor);
  name = name.trimmed();
  // Names under 12 clusters stay whole; longer ones keep 10 plus the ellipsis, so a 14-cluster
  // name shows as 11.
  if (graphemeCount(name) < 12) return name.isEmpty() ? unnamedApp() : name;
  return graphemePrefix(name, 10) + u"…"_s;
}
