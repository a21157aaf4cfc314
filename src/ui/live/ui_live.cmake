# The live setup window and its adaptor of the model.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/LiveSetupWindowView.qml
  PROPERTIES QT_RESOURCE_ALIAS LiveSetupWindowView.qml)
qt_target_qml_sources(brivora_ui QML_FILES ${CMAKE_CURRENT_LIST_DIR}/LiveSetupWindowView.qml)
target_sources(brivora_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LiveSetupWindowState.cpp ${CMAKE_CURRENT_LIST_DIR}/LiveSetupWindowState.h
)
target_include_directories(brivora_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR})
