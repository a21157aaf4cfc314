#pragma once

#include "platform/llm/LanguageModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The OpenAI-compatible chat-completions API that local model servers
// speak: the request body, the answer, and the model list.
namespace ChatCompletions {

// One non-streamed request with a system and a user message and no limit on
// the answer's length.
QByteArray requestBody(const QString& model, const QString& instructions, const QString& prompt, double temperature);

// The first choice's text; an error answer that says the context was
// exceeded, or an answer cut off at the end of the context ("length": no
// length limit is asked for), is an overflow; anything else a failure. A
// reasoning model's leading thoughts ("<think>…</think>") are not part of
// the answer.
LanguageModelReply reply(int httpStatus, const QByteArray& body);

// The model names of a GET /models answer, in the server's order; nothing
// when the answer is not a model list.
std::optional<QStringList> modelIds(const QByteArray& body);

// Whether the list names the model; Ollama lists "name:latest" for a model
// pulled as "name".
bool lists(const QStringList& ids, const QString& model);

}  // namespace ChatCompletions
