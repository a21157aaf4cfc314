// Whether the local model server can make a summary, and what the summary
// card says when it cannot.

#include "ai/AILectureSummarizer.h"

#include "core/Localization.h"
#include "core/MainQueue.h"

#include <QPointer>

using namespace Qt::StringLiterals;

// Maps the model's answer onto the card's cases. Any value the switch does not name falls through
// to unavailable.
LectureSummaryAvailability AILectureSummarizer::fromModel(LanguageModelAvailability availability) {
  switch (availability) {
    case LanguageModelAvailability::available: return LectureSummaryAvailability::available;
    case LanguageModelAvailability::addressNotLocal: return LectureSummaryAvailability::deviceNotEligible;
    case LanguageModelAvailability::noServer:
    case LanguageModelAvailability::modelMissing: return LectureSummaryAvailability::modelNotReady;
  }
  return LectureSummaryAvailability::unavailable;
}

LectureSummaryAvailability AILectureSummarizer::availability(const QString& localeIdentifier,
                                                             std::function<void()> changed) const {
  std::function<void()> onMain;
  // The model may call back on another thread, so the wrapper posts `changed` to the main thread.
  // An empty `changed` leaves onMain empty as well.
  if (changed) onMain = [changed = std::move(changed)] { MainQueue::post(changed); };
  return fromModel(model_.availability(localeIdentifier, std::move(onMain)));
}

void AILectureSummarizer::checkAvailability(QString localeIdentifier, QObject* context,
                                            std::function<void(LectureSummaryAvailability)> done) {
  // The check runs on its own queue, so it is not held behind a running summary. The context is
  // kept as a QPointer and tested on the main thread just before `done` runs, so a context
  // destroyed during the check gets no call. The locale and callback are moved into the task, so
  // the caller's copies are not needed afterwards.
  availabilityQueue_.async([this, localeIdentifier = std::move(localeIdentifier), guard = QPointer<QObject>(context),
                            done = std::move(done)] {
    const LectureSummaryAvailability answer = fromModel(model_.checkAvailability(localeIdentifier));
    MainQueue::post([guard, done, answer] {
      if (guard) done(answer);
    });
  });
}

// The texts name what is true on this computer: a local model server at the
// configured address, started by the user.
QString AILectureSummarizer::unavailableMessage(LectureSummaryAvailability availability) const {
  // The endpoint is read once. Its address, and in one case its model name, are built into the
  // notice texts.
  const LanguageModelEndpoint endpoint = model_.endpoint();
  const QString& address = endpoint.address;
  switch (availability) {
    // Availability gives an empty text, so the card shows no notice.
    case LectureSummaryAvailability::available: return {};
    case LectureSummaryAvailability::osTooOld:
      return tr(u"AI 요약에는 이 컴퓨터에서 실행 중인 로컬 모델 서버가 필요해요. 녹화·자막 등 다른 기능은 그대로 쓸 수 있어요."_s,
                u"AI summary needs a local model server running on this computer. Recording, subtitles and everything "
                u"else still work."_s);
    case LectureSummaryAvailability::appleIntelligenceOff:
      return tr(u"로컬 모델 서버가 꺼져 있어요. "_s + address + u"에서 로컬 모델 서버를 켜면 AI 요약을 쓸 수 있어요."_s,
                u"The local model server is off. Start it at "_s + address + u" to use AI summary."_s);
    case LectureSummaryAvailability::deviceNotEligible:
      // The address may well be this computer's own (its network address):
      // what rules it out is that it is not a loopback address.
      return tr(u"AI 요약은 루프백 주소(127.0.0.0/8, ::1, localhost)의 모델 서버만 써서, 자막 내용이 네트워크 "
                    u"인터페이스로 나가지 않아요. 설정된 주소("_s + address +
                    u")는 루프백 주소가 아니어서 쓰지 않아요. 다른 기능은 그대로 쓸 수 있어요."_s,
                u"AI summary only uses a model server at a loopback address (127.0.0.0/8, ::1, localhost), so the "
                u"transcript never leaves through a network interface. "_s + address +
                    u" is not a loopback address. Everything else still works."_s);
    case LectureSummaryAvailability::modelNotReady: {
      // Without a configured model name the text speaks of a model in general; with one, both
      // language texts name it.
      const QString modelKo = endpoint.model.isEmpty() ? u"모델"_s : u"모델("_s + endpoint.model + u')';
      const QString modelEn = endpoint.model.isEmpty() ? u"a model"_s : u"the model "_s + endpoint.model;
      return tr(u"주소("_s + address + u")에서 모델을 갖춘 로컬 모델 서버가 응답하지 않아요. 이 컴퓨터에서 로컬 모델 서버"_s +
                    u"(Ollama, llama.cpp 서버, LM Studio 등)를 켜고 "_s + modelKo + u"을 준비한 뒤 다시 시도해 주세요."_s,
                u"No local model server with "_s + modelEn + u" is answering at "_s + address +
                    u". Start a local model server on this computer (Ollama, llama.cpp's server, LM Studio…) with "_s +
                    modelEn + u", then try again."_s);
    }
    // This notice and the one below give no address, since the configured server is not what they
    // are about.
    case LectureSummaryAvailability::languageNotSupported:
      return tr(u"이 언어는 이 컴퓨터의 AI가 아직 요약하지 못해요. 자막 언어를 바꿔 보세요."_s,
                u"The on-device AI can't summarize this language yet. Try another subtitle language."_s);
    case LectureSummaryAvailability::unavailable:
      return tr(u"지금은 이 컴퓨터의 AI를 쓸 수 없어요. 잠시 뒤 다시 시도해 주세요."_s,
                u"The on-device AI isn't available right now. Please try again later."_s);
  }
  // This is reached only for a value outside the named cases, and it gives no notice.
  return {};
}
