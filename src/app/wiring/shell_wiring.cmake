# The services the model is built over: the recording engine over the X
# server, the sound server and FFmpeg, and the real platform services.
target_sources(brivora_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProgramServices.cpp ${CMAKE_CURRENT_LIST_DIR}/ProgramServices.h
)
