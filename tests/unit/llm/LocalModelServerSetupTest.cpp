#include "core/SettingsStore.h"
#include "platform/llm/http/LocalModelServerSetup.h"
#include "platform/llm/http/LocalServerLanguageModel.h"

#include "IsolatedEnvironment.h"
#include "QtTextPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace Setup = LocalModelServerSetup;

namespace {

class LocalModelServerSetupTest : public IsolatedEnvironment {
 protected:
  void TearDown() override {
    qunsetenv(Setup::addressVariable);
    qunsetenv(Setup::modelVariable);
    IsolatedEnvironment::TearDown();
  }
};

}  // namespace

TEST_F(LocalModelServerSetupTest, defaultsToOllamasAddressAndTheFirstListedModel) {
  EXPECT_EQ(Setup::configured(SettingsStore::shared()), (LanguageModelEndpoint{u"http://127.0.0.1:11434"_s, u""_s}));
}

TEST_F(LocalModelServerSetupTest, settingsAreOverriddenByTheEnvironment) {
  SettingsStore& settings = SettingsStore::shared();
  settings.setString(u"Brivora.aiModelServerAddress"_s, u"http://127.0.0.1:8080"_s);
  settings.setString(u"Brivora.aiModelName"_s, u"qwen2.5:7b"_s);
  EXPECT_EQ(Setup::configured(settings), (LanguageModelEndpoint{u"http://127.0.0.1:8080"_s, u"qwen2.5:7b"_s}));

  qputenv("BRIVORA_AI_SERVER", "http://localhost:1234");
  qputenv("BRIVORA_AI_MODEL", "gemma3");
  EXPECT_EQ(Setup::configured(settings), (LanguageModelEndpoint{u"http://localhost:1234"_s, u"gemma3"_s}));
}

TEST_F(LocalModelServerSetupTest, onlyAddressesOfThisComputerAreUsed) {
  struct Row {
    QString address;
    QString root;  // empty: refused
  };
  const Row rows[] = {
      {u"http://127.0.0.1:11434"_s, u"http://127.0.0.1:11434/v1"_s},
      {u"http://127.0.0.1:11434/"_s, u"http://127.0.0.1:11434/v1"_s},
      {u"http://127.0.0.1:8080/v1"_s, u"http://127.0.0.1:8080/v1"_s},
      {u"http://127.0.0.1:8080/v1/"_s, u"http://127.0.0.1:8080/v1"_s},
      {u"http://127.8.9.10:1234/lmstudio"_s, u"http://127.8.9.10:1234/lmstudio/v1"_s},
      {u"http://localhost:1234"_s, u"http://localhost:1234/v1"_s},
      {u"http://LOCALHOST:1234"_s, u"http://localhost:1234/v1"_s},
      {u"http://[::1]:11434"_s, u"http://[::1]:11434/v1"_s},
      {u"https://127.0.0.1:8443"_s, u"https://127.0.0.1:8443/v1"_s},
      {u"http://192.168.1.5:11434"_s, u""_s},
      {u"http://10.0.0.1:11434"_s, u""_s},
      {u"http://example.com"_s, u""_s},
      {u"http://127.0.0.1.example.com:11434"_s, u""_s},
      {u"http://localhost.example.com"_s, u""_s},
      {u"http://0.0.0.0:11434"_s, u""_s},
      {u"http://[::ffff:8.8.8.8]:80"_s, u""_s},
      {u"http://user:pass@127.0.0.1:11434"_s, u""_s},
      {u"ftp://127.0.0.1"_s, u""_s},
      {u"127.0.0.1:11434"_s, u""_s},
      {u""_s, u""_s},
      {u"not a url at all"_s, u""_s},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Setup::apiRoot(row.address).toString(), row.root) << row.address.toStdString();
  }
}

TEST(LocalServerLanguageModelLimits, areTheProgramsOwn) {
  const LocalServerLanguageModel::Limits limits;
  EXPECT_EQ(limits.check, std::chrono::seconds(3));
  EXPECT_EQ(limits.request, std::chrono::minutes(5));
  EXPECT_EQ(limits.freshFor, std::chrono::seconds(5));
}
