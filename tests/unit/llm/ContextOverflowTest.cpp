#include "platform/llm/http/ChatCompletions.h"
#include "platform/llm/http/ContextOverflow.h"

#include "QtTextPrinters.h"

#include <gtest/gtest.h>

using Outcome = LanguageModelReply::Outcome;

TEST(ContextOverflow, recognisesTheErrorFormsOfTheCommonServers) {
  struct Row {
    const char* server;
    int status;
    QByteArray body;
    bool overflow;
  };
  const Row rows[] = {
      {"llama.cpp, with its error type", 400,
       R"({"error":{"code":400,"message":"request (5000 tokens) exceeds the available context size (4096 tokens), try increasing it","type":"exceed_context_size_error","n_prompt_tokens":5000,"n_ctx":4096}})",
       true},
      {"llama.cpp, the type alone", 500, R"({"error":{"code":500,"message":"failed","type":"exceed_context_size_error"}})", true},
      {"llama.cpp, older message with a generic type", 400,
       R"({"error":{"code":400,"message":"the request exceeds the available context size. try increasing the context size or enable context shift","type":"invalid_request_error"}})",
       true},
      {"llama.cpp, error object with status 200", 200,
       R"({"error":{"code":400,"message":"the request exceeds the available context size, try increasing it","type":"invalid_request_error"}})",
       true},
      {"OpenAI-style code", 400,
       R"({"error":{"message":"Too long.","type":"invalid_request_error","param":"messages","code":"context_length_exceeded"}})",
       true},
      {"vLLM", 400,
       R"({"object":"error","message":"This model's maximum context length is 2048 tokens. However, you requested 3000 tokens.","type":"BadRequestError","code":400})",
       true},
      {"vLLM, newer", 400,
       R"({"error":{"message":"The decoder prompt (length 9000) is longer than the maximum model length of 8192.","type":"BadRequestError","code":400}})",
       true},
      {"LM Studio, GGUF", 400,
       R"({"error":"Trying to keep the first 6549 tokens when context the overflows. However, the model is loaded with context length of only 4096 tokens, which is not enough."})",
       true},
      {"LM Studio, MLX", 400, R"({"error":{"message":"Context size has been exceeded."}})", true},
      {"LM Studio, mid-generation", 400,
       R"({"error":"Reached context length of 4096 tokens with model (arch: gpt-oss) that does not currently support mid-generation context overflow."})",
       true},
      {"LM Studio, older", 400, R"({"error":"Error: Input length 6491 exceeds context length 1500"})", true},
      {"Ollama", 400, R"({"error":"input length exceeds maximum context length"})", true},
      {"llama-cpp-python", 400, R"({"error":{"message":"Requested tokens (2285) exceed context window of 2048","type":"internal_server_error"}})", true},
      {"plain text body", 413, "prompt exceeds the context length of the model", true},
      {"a model that is not loaded", 404, R"({"error":{"message":"model 'x' not found","type":"not_found_error"}})", false},
      {"a server error", 500, R"({"error":{"code":500,"message":"CUDA out of memory","type":"server_error"}})", false},
      {"a busy server", 503, R"({"error":{"code":503,"message":"Loading model","type":"unavailable_error"}})", false},
      {"empty body", 500, "", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ContextOverflow::isOverflowError(row.body), row.overflow) << row.server;
    EXPECT_EQ(ChatCompletions::reply(row.status, row.body).outcome, row.overflow ? Outcome::contextOverflow : Outcome::failed)
        << row.server;
  }
}

TEST(ChatCompletions, readsTheFirstChoice) {
  struct Row {
    const char* what;
    int status;
    QByteArray body;
    LanguageModelReply reply;
  };
  const Row rows[] = {
      {"an answer", 200,
       R"({"choices":[{"index":0,"message":{"role":"assistant","content":"Title: Cells\n- Two cells."},"finish_reason":"stop"}]})",
       {Outcome::answered, QStringLiteral("Title: Cells\n- Two cells.")}},
      {"a reasoning model's thoughts", 200,
       R"({"choices":[{"message":{"role":"assistant","content":"<think>\n- not this\n</think>\n\n- This point."},"finish_reason":"stop"}]})",
       {Outcome::answered, QStringLiteral("- This point.")}},
      {"an answer cut off by the context", 200,
       R"({"choices":[{"message":{"role":"assistant","content":"- Half a"},"finish_reason":"length"}]})",
       {Outcome::contextOverflow, QStringLiteral("the answer filled the context")}},
      {"an empty answer", 200, R"({"choices":[{"message":{"role":"assistant","content":""},"finish_reason":"stop"}]})",
       {Outcome::answered, QString()}},
  };
  for (const Row& row : rows) {
    const LanguageModelReply reply = ChatCompletions::reply(row.status, row.body);
    EXPECT_EQ(reply.outcome, row.reply.outcome) << row.what;
    EXPECT_EQ(reply.text, row.reply.text) << row.what;
  }
  for (const QByteArray& broken : {QByteArray(R"({"choices":[]})"), QByteArray("not json"),
                                   QByteArray(R"({"choices":[{"message":{"content":null}}]})")}) {
    EXPECT_EQ(ChatCompletions::reply(200, broken).outcome, Outcome::failed) << broken.constData();
  }
}

TEST(ChatCompletions, asksWithoutConversationStateOrLengthLimit) {
  const QByteArray body = ChatCompletions::requestBody(QStringLiteral("m"), QStringLiteral("Be brief."),
                                                       QStringLiteral("Summarize \"this\"."), 0.3);
  EXPECT_EQ(body, QByteArray(R"({"messages":[{"content":"Be brief.","role":"system"},{"content":"Summarize \"this\".","role":"user"}],"model":"m","stream":false,"temperature":0.3})"));
}

TEST(ChatCompletions, readsTheModelList) {
  EXPECT_EQ(ChatCompletions::modelIds(R"({"object":"list","data":[{"id":"llama3.2:latest"},{"id":"qwen2.5:7b"}]})"),
            (QStringList{QStringLiteral("llama3.2:latest"), QStringLiteral("qwen2.5:7b")}));
  EXPECT_EQ(ChatCompletions::modelIds(R"({"data":[]})"), QStringList());
  EXPECT_FALSE(ChatCompletions::modelIds(R"({"models":[]})"));
  EXPECT_FALSE(ChatCompletions::modelIds("<html>"));

  const QStringList ids{QStringLiteral("llama3.2:latest"), QStringLiteral("qwen2.5:7b")};
  EXPECT_TRUE(ChatCompletions::lists(ids, QStringLiteral("llama3.2")));
  EXPECT_TRUE(ChatCompletions::lists(ids, QStringLiteral("llama3.2:latest")));
  EXPECT_TRUE(ChatCompletions::lists(ids, QStringLiteral("qwen2.5:7b")));
  EXPECT_FALSE(ChatCompletions::lists(ids, QStringLiteral("qwen2.5")));
  EXPECT_FALSE(ChatCompletions::lists(ids, QStringLiteral("llama3.2:1b")));
}
