target_sources(brivora_platform PRIVATE
  input/KeyCodeTranslation.cpp input/KeyCodeTranslation.h
)
