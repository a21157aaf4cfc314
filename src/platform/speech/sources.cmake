# On-device speech: pocketsphinx with Debian's US English models. Not an
# imported target: Debian's pocketsphinx.pc names an include folder that does
# not exist (/usr/include/sphinxbase), which CMake refuses for those.
pkg_check_modules(POCKETSPHINX REQUIRED pocketsphinx)
pkg_get_variable(POCKETSPHINX_MODEL_FOLDER pocketsphinx modeldir)
target_sources(brivora_platform PRIVATE
  speech/pocketsphinx/PocketsphinxRecognition.cpp speech/pocketsphinx/PocketsphinxRecognition.h
  speech/SpeechRecognition.h
)
target_include_directories(brivora_platform SYSTEM PRIVATE ${POCKETSPHINX_INCLUDE_DIRS})
target_link_libraries(brivora_platform PRIVATE ${POCKETSPHINX_LINK_LIBRARIES})
target_compile_definitions(brivora_platform PRIVATE POCKETSPHINX_MODEL_FOLDER="${POCKETSPHINX_MODEL_FOLDER}")
