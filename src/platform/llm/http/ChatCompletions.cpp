#include "platform/llm/http/ChatCompletions.h"

#include "platform/llm/http/ContextOverflow.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace ChatCompletions {

namespace {

LanguageModelReply failure(const QString& account) { return {LanguageModelReply::Outcome::failed, account}; }

QString withoutThoughts(const QString& content) {
  static const QRegularExpression thoughts(u"^\\s*<think>.*?</think>\\s*"_s,
                                           QRegularExpression::DotMatchesEverythingOption);
  return QString(content).remove(thoughts);
}

}  // namespace

QByteArray requestBody(const QString& model, const QString& instructions, const QString& prompt, double temperature) {
  const QJsonArray messages{QJsonObject{{u"role"_s, u"system"_s}, {u"content"_s, instructions}},
                            QJsonObject{{u"role"_s, u"user"_s}, {u"content"_s, prompt}}};
  const QJsonObject body{{u"model"_s, model},
                         {u"messages"_s, messages},
                         {u"temperature"_s, temperature},
                         {u"stream"_s, false}};
  return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

LanguageModelReply reply(int httpStatus, const QByteArray& body) {
  const QJsonObject object = QJsonDocument::fromJson(body).object();
  const bool isError = httpStatus != 200 || (object.contains(u"error"_s) && !object.value(u"error"_s).isNull());
  if (isError) {
    if (ContextOverflow::isOverflowError(body)) return {LanguageModelReply::Outcome::contextOverflow, QString::fromUtf8(body)};
    return failure(u"HTTP %1: %2"_s.arg(httpStatus).arg(QString::fromUtf8(body.left(500))));
  }
  const QJsonObject choice = object.value(u"choices"_s).toArray().at(0).toObject();
  const QJsonValue content = choice.value(u"message"_s).toObject().value(u"content"_s);
  if (!content.isString()) return failure(u"no answer text: "_s + QString::fromUtf8(body.left(500)));
  if (choice.value(u"finish_reason"_s).toString() == u"length"_s) {
    return {LanguageModelReply::Outcome::contextOverflow, u"the answer filled the context"_s};
  }
  return {LanguageModelReply::Outcome::answered, withoutThoughts(content.toString())};
}

std::optional<QStringList> modelIds(const QByteArray& body) {
  const QJsonValue data = QJsonDocument::fromJson(body).object().value(u"data"_s);
  if (!data.isArray()) return std::nullopt;
  QStringList ids;
  for (const QJsonValue& entry : data.toArray()) {
    const QString id = entry.toObject().value(u"id"_s).toString();
    if (!id.isEmpty()) ids << id;
  }
  return ids;
}

bool lists(const QStringList& ids, const QString& model) {
  return ids.contains(model) || (!model.contains(u':') && ids.contains(model + u":latest"_s));
}

}  // namespace ChatCompletions
