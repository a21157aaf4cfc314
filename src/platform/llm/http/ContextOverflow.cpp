#include "platform/llm/http/ContextOverflow.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace ContextOverflow {

namespace {

// Lower-case fragments of the error forms, by server:
//   llama.cpp's server: type "exceed_context_size_error"; message "the request
//     exceeds the available context size" (matched by the pattern below)
//   OpenAI-compatible servers: code "context_length_exceeded"; vLLM and
//     others: "This model's maximum context length is N tokens", newer vLLM
//     "... is longer than the maximum model length of N"
//   LM Studio: "Trying to keep the first N tokens when context the overflows.
//     However, the model is loaded with context length of only M tokens",
//     "Context size has been exceeded", "Reached context length of N tokens"
const QStringList fragments = {
    u"exceed_context_size_error"_s,  u"context_length_exceeded"_s, u"maximum context length"_s,
    u"maximum model length"_s,       u"context the overflows"_s,   u"context length of only"_s,
    u"context size has been exceeded"_s, u"reached context length"_s,
};

// "exceeds the available context size" (llama.cpp), "exceed context window"
// (llama-cpp-python), "exceeds context length" (LM Studio), "exceeds maximum
// context length" and "exceeds the context length" (Ollama).
const QRegularExpression exceedsContext(
    u"exceeds?\\s+(the\\s+)?(available\\s+|maximum\\s+|max\\s+)?context\\s+(length|size|window)"_s);

QString errorText(const QByteArray& body) {
  const QJsonDocument document = QJsonDocument::fromJson(body);
  if (!document.isObject()) return QString::fromUtf8(body);
  const QJsonValue error = document.object().value(u"error"_s);
  if (error.isString()) return error.toString();
  if (!error.isObject()) return QString::fromUtf8(body);
  const QJsonObject object = error.toObject();
  QStringList parts;
  for (const QString& field : {u"type"_s, u"code"_s, u"message"_s}) {
    const QJsonValue value = object.value(field);
    if (value.isString()) parts << value.toString();
  }
  return parts.join(u' ');
}

}  // namespace

bool isOverflowError(const QByteArray& body) {
  const QString text = errorText(body).toLower();
  for (const QString& fragment : fragments) {
    if (text.contains(fragment)) return true;
  }
  return exceedsContext.match(text).hasMatch();
}

}  // namespace ContextOverflow
