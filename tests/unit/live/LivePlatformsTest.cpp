/*
 * Checks each streaming platform's stored raw name, Korean and English display names, icon name
 * and default ingest URL against a fixed table. It also checks that only YouTube has plain-to-TLS
 * ingest host pairs, and how withTlsIngestHost uses those pairs to rewrite rtmps URLs. Display
 * names follow the global language set through L10n::setCurrent, so the test sets it before each
 * check.
 */
#include "core/Localization.h"
#include "core/StringEnum.h"
#include "live/LivePlatforms.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct PlatformRow {
  StreamingPlatform platform;
  QString rawValue, nameKo, nameEn, icon, defaultServerURL;
};

// What each platform is called, shows and sends to, as stored settings and
// the views rely on.
const PlatformRow platformRows[] = {
    {StreamingPlatform::youtube, u"youtube"_s, u"YouTube"_s, u"YouTube"_s, u"play.rectangle.fill"_s,
     u"rtmp://a.rtmp.youtube.com/live2"_s},
    {StreamingPlatform::chzzk, u"chzzk"_s, u"치지직"_s, u"CHZZK"_s, u"bolt.horizontal.circle.fill"_s,
     u"rtmp://rtmp.chzzk.naver.com:8080/relay"_s},
    {StreamingPlatform::soop, u"soop"_s, u"SOOP(아프리카)"_s, u"SOOP"_s, u"antenna.radiowaves.left.and.right"_s,
     u"rtmp://stream.sooplive.co.kr:1935/app"_s},
    {StreamingPlatform::twitch, u"twitch"_s, u"Twitch"_s, u"Twitch"_s, u"gamecontroller.fill"_s,
     u"rtmps://live.twitch.tv:443/app"_s},
    {StreamingPlatform::custom, u"custom"_s, u"직접입력(RTMP)"_s, u"Custom RTMP"_s, u"link.circle.fill"_s,
     u"rtmp://"_s},
};

TEST(LivePlatforms, eachPlatformHasItsNameIconAndAddress) {
  // Ties the table to the enum's case list, so a platform added without a row here fails at once
  // instead of going unchecked.
  ASSERT_EQ(std::size(platformRows), allCases(StreamingPlatform{}).size());
  for (const PlatformRow& row : platformRows) {
    SCOPED_TRACE(row.rawValue.toStdString());
    EXPECT_EQ(livePlatform(row.platform).platform, row.platform);
    EXPECT_EQ(rawValue(row.platform), row.rawValue);
    EXPECT_EQ(fromRawValue<StreamingPlatform>(row.rawValue), row.platform);
    // Upper-casing the English name, as in YOUTUBE or CUSTOM RTMP, never gives a raw value, so
    // parsing must reject it: raw values are matched exactly as stored, not by display name and
    // not ignoring case.
    EXPECT_FALSE(fromRawValue<StreamingPlatform>(row.nameEn.toUpper()));
    EXPECT_EQ(iconName(row.platform), row.icon);
    EXPECT_EQ(defaultServerURL(row.platform), row.defaultServerURL);
    // The language is global state; each row sets it before reading a name, and the loop leaves
    // English current.
    L10n::setCurrent(AppLanguage::ko);
    EXPECT_EQ(displayName(row.platform), row.nameKo);
    L10n::setCurrent(AppLanguage::en);
    EXPECT_EQ(displayName(row.platform), row.nameEn);
  }
}

TEST(LivePlatforms, onlyYouTubeHasTlsIngestHosts) {
  for (StreamingPlatform platform : allCases(StreamingPlatform{})) {
    const auto& hosts = livePlatform(platform).tlsIngestHosts;
    if (platform != StreamingPlatform::youtube) {
      EXPECT_TRUE(hosts.empty()) << rawValue(platform).toStdString();
      continue;
    }
    ASSERT_EQ(hosts.size(), 2u);
    EXPECT_EQ(hosts[0].plain, u"a.rtmp.youtube.com");
    EXPECT_EQ(hosts[0].tls, u"a.rtmps.youtube.com");
    EXPECT_EQ(hosts[1].plain, u"b.rtmp.youtube.com");
    EXPECT_EQ(hosts[1].tls, u"b.rtmps.youtube.com");
  }
}

// A URL is rewritten only when it is rtmps and its host, compared without case, is exactly a plain
// host from the pairs. The host then becomes the lowercase TLS form, as B.RTMP.YouTube.com becomes
// b.rtmps.youtube.com, while the scheme's case, the port, the path and the query stay as written.
TEST(LivePlatforms, anRtmpsUrlOfAPlainIngestHostGoesToItsTlsTwin) {
  const std::pair<QString, QString> rows[] = {
      {u"rtmps://a.rtmp.youtube.com/live2"_s, u"rtmps://a.rtmps.youtube.com/live2"_s},
      {u"RTMPS://B.RTMP.YouTube.com:443/live2?backup=1"_s, u"RTMPS://b.rtmps.youtube.com:443/live2?backup=1"_s},
      // Only rtmps, and only a URL that begins with the host, is sent on.
      {u"rtmp://a.rtmp.youtube.com/live2"_s, u"rtmp://a.rtmp.youtube.com/live2"_s},
      {u"rtmps://x.a.rtmp.youtube.com/live2"_s, u"rtmps://x.a.rtmp.youtube.com/live2"_s},
      {u"rtmps://a.rtmps.youtube.com/live2"_s, u"rtmps://a.rtmps.youtube.com/live2"_s},
      {u"rtmps://live.twitch.tv:443/app"_s, u"rtmps://live.twitch.tv:443/app"_s},
      {u"rtmps://rtmp.chzzk.naver.com:8080/relay"_s, u"rtmps://rtmp.chzzk.naver.com:8080/relay"_s},
  };
  for (const auto& [url, sent] : rows) EXPECT_EQ(withTlsIngestHost(url), sent) << url.toStdString();
}

}  // namespace
