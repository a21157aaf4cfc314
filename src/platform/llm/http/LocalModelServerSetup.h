#pragma once

#include "platform/llm/LanguageModel.h"

#include <QString>
#include <QUrl>

class SettingsStore;

// Where the local model server is: two settings with defaults, each
// overridden by an environment variable when that is set.
namespace LocalModelServerSetup {

inline constexpr auto addressKey = u"Brivora.aiModelServerAddress";
inline constexpr auto modelKey = u"Brivora.aiModelName";
inline constexpr char addressVariable[] = "BRIVORA_AI_SERVER";
inline constexpr char modelVariable[] = "BRIVORA_AI_MODEL";

// Ollama's own default; llama.cpp's server and LM Studio are reached by
// setting their address (http://127.0.0.1:8080, http://127.0.0.1:1234).
inline constexpr auto defaultAddress = u"http://127.0.0.1:11434";
// Empty: the first model the server lists.
inline constexpr auto defaultModel = u"";

LanguageModelEndpoint configured(const SettingsStore& settings);

// The server's API root for an address, or an empty URL when the address is
// not an http(s) address of this computer's own loopback interface (a
// loopback IP address or "localhost"): a transcript never leaves the
// machine. An address may name the API root itself (ending in "/v1").
QUrl apiRoot(const QString& address);

}  // namespace LocalModelServerSetup
