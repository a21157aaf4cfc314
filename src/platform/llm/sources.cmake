# The language model: a local model server over its OpenAI-compatible API.
target_sources(brivora_platform PRIVATE
  llm/http/ChatCompletions.cpp llm/http/ChatCompletions.h
  llm/http/ContextOverflow.cpp llm/http/ContextOverflow.h
  llm/LanguageModel.h
  llm/http/LocalModelServerSetup.cpp llm/http/LocalModelServerSetup.h
  llm/http/LocalServerLanguageModel.cpp llm/http/LocalServerLanguageModel.h
  llm/http/LoopbackHttp.cpp llm/http/LoopbackHttp.h
)
find_package(Qt6 REQUIRED COMPONENTS Network)
target_link_libraries(brivora_platform PRIVATE Qt6::Network)
