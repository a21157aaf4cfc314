#include "platform/llm/http/LocalServerLanguageModel.h"

#include "platform/llm/http/ChatCompletions.h"
#include "platform/llm/http/LocalModelServerSetup.h"
#include "platform/llm/http/LoopbackHttp.h"

using namespace Qt::StringLiterals;

namespace {

QUrl endpointUrl(const QUrl& root, const QString& name) {
  QUrl url = root;
  url.setPath(root.path() + u'/' + name);
  return url;
}

LanguageModelReply failure(const QString& account) { return {LanguageModelReply::Outcome::failed, account}; }

}  // namespace

LocalServerLanguageModel::LocalServerLanguageModel(EndpointSource endpoint)
    : LocalServerLanguageModel(std::move(endpoint), Limits{}) {}

LocalServerLanguageModel::LocalServerLanguageModel(EndpointSource endpoint, Limits limits)
    : endpoint_(std::move(endpoint)), limits_(limits) {}

LocalServerLanguageModel::~LocalServerLanguageModel() = default;

LanguageModelEndpoint LocalServerLanguageModel::endpoint() const { return endpoint_(); }

LanguageModelAvailability LocalServerLanguageModel::availability(const QString&, std::function<void()> changed) {
  const LanguageModelEndpoint now = endpoint_();
  std::lock_guard lock(mutex_);
  const bool knownHere = known_ && known_->endpoint == now;
  const bool fresh = knownHere && std::chrono::steady_clock::now() - known_->at < limits_.freshFor;
  // Until the first check has answered, what the address alone tells.
  const LanguageModelAvailability given =
      knownHere ? known_->check.availability
      : LocalModelServerSetup::apiRoot(now.address).isEmpty() ? LanguageModelAvailability::addressNotLocal
                                                              : LanguageModelAvailability::noServer;
  if (fresh) return given;
  if (changed) waiters_.push_back({given, std::move(changed)});
  if (!refreshing_) {
    refreshing_ = true;
    refresher_.async([this] { refresh(); });
  }
  return given;
}

// A caller is answered only by a check that began after its call: one that
// began earlier may have asked before the server changed.
void LocalServerLanguageModel::refresh() {
  std::vector<Waiter> waiters;
  {
    std::lock_guard lock(mutex_);
    waiters.swap(waiters_);
  }
  const LanguageModelAvailability answer = checkAndRemember(endpoint_()).availability;
  for (const Waiter& waiter : waiters)
    if (waiter.given != answer) waiter.changed();
  std::lock_guard lock(mutex_);
  if (waiters_.empty()) {
    refreshing_ = false;
    return;
  }
  refresher_.async([this] { refresh(); });
}

LanguageModelAvailability LocalServerLanguageModel::checkAvailability(const QString&) {
  return checkAndRemember(endpoint_()).availability;
}

LocalServerLanguageModel::Check LocalServerLanguageModel::checkAndRemember(const LanguageModelEndpoint& endpoint) {
  const Check answer = check(endpoint);
  std::lock_guard lock(mutex_);
  known_ = Known{endpoint, answer, std::chrono::steady_clock::now()};
  return answer;
}

LocalServerLanguageModel::Check LocalServerLanguageModel::check(const LanguageModelEndpoint& endpoint) const {
  const QUrl root = LocalModelServerSetup::apiRoot(endpoint.address);
  if (root.isEmpty()) return {LanguageModelAvailability::addressNotLocal, {}};
  const LoopbackHttp::Result answer = LoopbackHttp::get(endpointUrl(root, u"models"_s), limits_.check);
  if (answer.kind != LoopbackHttp::Result::Kind::answered) return {LanguageModelAvailability::noServer, {}};
  const std::optional<QStringList> ids =
      answer.status == 200 ? ChatCompletions::modelIds(answer.body) : std::nullopt;
  if (!ids || ids->isEmpty()) return {LanguageModelAvailability::modelMissing, {}};
  if (endpoint.model.isEmpty()) return {LanguageModelAvailability::available, ids->first()};
  if (!ChatCompletions::lists(*ids, endpoint.model)) return {LanguageModelAvailability::modelMissing, {}};
  return {LanguageModelAvailability::available, endpoint.model};
}

LanguageModelReply LocalServerLanguageModel::respond(const QString& instructions, const QString& prompt,
                                                     double temperature, std::stop_token stop) {
  const LanguageModelEndpoint endpoint = endpoint_();
  const QUrl root = LocalModelServerSetup::apiRoot(endpoint.address);
  if (root.isEmpty()) return failure(u"not an address of this computer: "_s + endpoint.address);

  QString model = endpoint.model;
  if (model.isEmpty()) {
    // The first model the server lists, as last seen or asked now.
    std::optional<Check> seen;
    {
      std::lock_guard lock(mutex_);
      if (known_ && known_->endpoint == endpoint) seen = known_->check;
    }
    if (!seen || seen->availability != LanguageModelAvailability::available) seen = checkAndRemember(endpoint);
    if (seen->availability != LanguageModelAvailability::available) return failure(u"the server lists no model"_s);
    model = seen->model;
  }

  const LoopbackHttp::Result answer =
      LoopbackHttp::postJson(endpointUrl(root, u"chat/completions"_s),
                             ChatCompletions::requestBody(model, instructions, prompt, temperature), limits_.request,
                             std::move(stop));
  if (answer.kind != LoopbackHttp::Result::Kind::answered) return failure(answer.error);
  return ChatCompletions::reply(answer.status, answer.body);
}
