/*
 * Holds one fixed table entry per streaming platform and answers each lookup by indexing the table
 * with the enum's integer value. The static_assert ties the table's order to allCases, which keeps
 * that index right. withTlsIngestHost scans every platform's host pairs to move an rtmps URL onto
 * the host that serves TLS.
 */
#include "live/LivePlatforms.h"

#include "core/Localization.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// YouTube serves RTMPS on other hosts than RTMP.
constexpr TlsIngestHost youtubeTlsIngestHosts[] = {
    {u"a.rtmp.youtube.com", u"a.rtmps.youtube.com"},
    {u"b.rtmp.youtube.com", u"b.rtmps.youtube.com"},  // the backup ingest
};

// In the order of allCases.
constexpr std::array<LivePlatform, 5> platforms = {{
    {StreamingPlatform::youtube, u"youtube", u"YouTube", u"YouTube", u"play.rectangle.fill",
     u"rtmp://a.rtmp.youtube.com/live2", youtubeTlsIngestHosts},
    {StreamingPlatform::chzzk, u"chzzk", u"치지직", u"CHZZK", u"bolt.horizontal.circle.fill",
     u"rtmp://rtmp.chzzk.naver.com:8080/relay", {}},
    {StreamingPlatform::soop, u"soop", u"SOOP(아프리카)", u"SOOP", u"antenna.radiowaves.left.and.right",
     u"rtmp://stream.sooplive.co.kr:1935/app", {}},
    {StreamingPlatform::twitch, u"twitch", u"Twitch", u"Twitch", u"gamecontroller.fill",
     u"rtmps://live.twitch.tv:443/app", {}},
    {StreamingPlatform::custom, u"custom", u"직접입력(RTMP)", u"Custom RTMP", u"link.circle.fill", u"rtmp://", {}},
}};

static_assert(std::ranges::equal(platforms, allCases(StreamingPlatform{}), {}, &LivePlatform::platform),
              "one entry per platform, in their order");

}  // namespace

// at() throws std::out_of_range for a value outside the enum's cases instead of reading past the
// table.
const LivePlatform& livePlatform(StreamingPlatform platform) { return platforms.at(static_cast<size_t>(platform)); }

QString rawValue(StreamingPlatform platform) { return livePlatform(platform).rawValue.toString(); }

QString displayName(StreamingPlatform platform) {
  const LivePlatform& entry = livePlatform(platform);
  return tr(entry.nameKo.toString(), entry.nameEn.toString());
}

QString iconName(StreamingPlatform platform) { return livePlatform(platform).icon.toString(); }

QString defaultServerURL(StreamingPlatform platform) { return livePlatform(platform).defaultServerURL.toString(); }

QString withTlsIngestHost(const QString& url) {
  // Only the comparison is lower-cased; the URL that is returned keeps the caller's case.
  const QString lower = url.toLower();
  for (const LivePlatform& platform : platforms) {
    for (const TlsIngestHost& hosts : platform.tlsIngestHosts) {
      // Only rtmps URLs whose host comes right after the scheme match; an rtmp URL to the same
      // host stays as it is.
      if (lower.startsWith(u"rtmps://"_s + hosts.plain.toString())) {
        QString rewritten = url;
        return rewritten.replace(hosts.plain.toString(), hosts.tls.toString(), Qt::CaseInsensitive);
      }
    }
  }
  return url;
}
