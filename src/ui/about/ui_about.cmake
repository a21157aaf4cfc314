# The About window and the C++ adaptor that gives it its texts. The view
# keeps its place at the module's root, where the shell finds it.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/AboutWindowView.qml PROPERTIES QT_RESOURCE_ALIAS AboutWindowView.qml)
qt_target_qml_sources(brivora_ui QML_FILES ${CMAKE_CURRENT_LIST_DIR}/AboutWindowView.qml)
target_sources(brivora_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AboutWindowState.cpp ${CMAKE_CURRENT_LIST_DIR}/AboutWindowState.h
)
# The version the window names is the project's.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/AboutWindowState.cpp
  PROPERTIES COMPILE_DEFINITIONS BRIVORA_VERSION="${PROJECT_VERSION}")
