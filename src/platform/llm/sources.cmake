# The language model: a local model server over its OpenAI-compatible API.
target_sources(brivora_platform PRIVATE
  llm/ChatCompletions.cpp llm/ChatCompletions.h
  llm/ContextOverflow.cpp llm/ContextOverflow.h
  llm/LanguageModel.h
  llm/LocalModelServerSetup.cpp llm/LocalModelServerSetup.h
  llm/LocalServerLanguageModel.cpp llm/LocalServerLanguageModel.h
  llm/LoopbackHttp.cpp llm/LoopbackHttp.h
)
find_package(Qt6 REQUIRED COMPONENTS Network)
target_link_libraries(brivora_platform PRIVATE Qt6::Network)
