#include "live/LiveSettings.h"
#include "live/RtmpEndpoint.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Row {
  const char* url;
  const char* key;
  // Expected; an empty host means no endpoint.
  const char* host;
  int port;
  bool tls;
  const char* app;
  const char* tcUrl;
  const char* sentKey;
};

}  // namespace

TEST(RtmpEndpoint, parsesServerUrlsAndKeys) {
  const Row rows[] = {
      {"rtmp://ingest.example/app", "k", "ingest.example", 1935, false, "app", "rtmp://ingest.example/app", "k"},
      {"rtmps://ingest.example/app", "k", "ingest.example", 443, true, "app", "rtmps://ingest.example/app", "k"},
      {"RTMP://ingest.example:1940/app/", "k", "ingest.example", 1940, false, "app", "rtmp://ingest.example:1940/app",
       "k"},
      {"rtmp://ingest.example", "k", "ingest.example", 1935, false, "live", "rtmp://ingest.example/live", "k"},
      {"rtmp://ingest.example/", "k", "ingest.example", 1935, false, "live", "rtmp://ingest.example/live", "k"},
      {"rtmp://ingest.example//a//", "k", "ingest.example", 1935, false, "/a/", "rtmp://ingest.example//a/", "k"},
      {"rtmp://ingest.example/app?k=v", "k", "ingest.example", 1935, false, "app?k=v",
       "rtmp://ingest.example/app?k=v", "k"},
      {" \trtmp://ingest.example/app\n", " key\n", "ingest.example", 1935, false, "app", "rtmp://ingest.example/app",
       "key"},
      {"rtmp://127.0.0.1:65535/live", "k", "127.0.0.1", 65535, false, "live", "rtmp://127.0.0.1:65535/live", "k"},
      {"rtmp://[::1]:1935/live", "k", "::1", 1935, false, "live", "rtmp://[::1]:1935/live", "k"},
      // Port 0 fits the field; connecting refuses it.
      {"rtmp://ingest.example:0/live", "k", "ingest.example", 0, false, "live", "rtmp://ingest.example:0/live", "k"},
      // YouTube's RTMPS lives on other hosts: the plain host is swapped, in any letter case.
      {"rtmps://a.rtmp.youtube.com/live2", "k", "a.rtmps.youtube.com", 443, true, "live2",
       "rtmps://a.rtmps.youtube.com/live2", "k"},
      {"RTMPS://A.RTMP.YouTube.com:443/live2", "k", "a.rtmps.youtube.com", 443, true, "live2",
       "rtmps://a.rtmps.youtube.com:443/live2", "k"},
      {"rtmps://b.rtmp.youtube.com/live2?backup=1", "k", "b.rtmps.youtube.com", 443, true, "live2?backup=1",
       "rtmps://b.rtmps.youtube.com/live2?backup=1", "k"},
      {"rtmp://a.rtmp.youtube.com/live2", "k", "a.rtmp.youtube.com", 1935, false, "live2",
       "rtmp://a.rtmp.youtube.com/live2", "k"},
      // No endpoint.
      {"rtmp://ingest.example:65536/live", "k", "", 0, false, "", "", ""},
      {"rtmp://ingest.example:99999/live", "k", "", 0, false, "", "", ""},
      {"http://ingest.example/live", "k", "", 0, false, "", "", ""},
      {"srt://ingest.example/live", "k", "", 0, false, "", "", ""},
      {"rtmp://", "k", "", 0, false, "", "", ""},
      {"rtmp:///live", "k", "", 0, false, "", "", ""},
      {"", "k", "", 0, false, "", "", ""},
      {"   ", "k", "", 0, false, "", "", ""},
      {"rtmp://ingest.example/live", "", "", 0, false, "", "", ""},
      {"rtmp://ingest.example/live", "  \n", "", 0, false, "", "", ""},
      {"rtmp://ingest example/live", "k", "", 0, false, "", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.url) + " / key '" + row.key + "'");
    const auto endpoint = RtmpEndpoint::parse(QString::fromUtf8(row.url), QString::fromUtf8(row.key));
    if (QString::fromUtf8(row.host).isEmpty()) {
      EXPECT_FALSE(endpoint);
      continue;
    }
    ASSERT_TRUE(endpoint);
    EXPECT_EQ(endpoint->host, QString::fromUtf8(row.host));
    EXPECT_EQ(endpoint->port, row.port);
    EXPECT_EQ(endpoint->useTLS, row.tls);
    EXPECT_EQ(endpoint->app, QString::fromUtf8(row.app));
    EXPECT_EQ(endpoint->tcUrl, QString::fromUtf8(row.tcUrl));
    EXPECT_EQ(endpoint->streamKey, QString::fromUtf8(row.sentKey));
  }
}

TEST(RtmpEndpoint, theCustomPlatformsDefaultNeedsAHost) {
  EXPECT_FALSE(RtmpEndpoint::parse(defaultServerURL(StreamingPlatform::custom), u"key"_s));
  for (StreamingPlatform platform : allCases(StreamingPlatform{})) {
    if (platform == StreamingPlatform::custom) continue;
    EXPECT_TRUE(RtmpEndpoint::parse(defaultServerURL(platform), u"key"_s)) << rawValue(platform).toStdString();
  }
}
