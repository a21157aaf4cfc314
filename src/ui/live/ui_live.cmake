# The live setup window, its four cards, the pieces of their look, and the
# window's adaptor of the model.
# The views keep their place at the module's root, where the shell finds them.
set(live_views
  LiveSetupBackupCard.qml
  LiveSetupButton.qml
  LiveSetupCard.qml
  LiveSetupCheckBox.qml
  LiveSetupChip.qml
  LiveSetupDualStreamCard.qml
  LiveSetupField.qml
  LiveSetupFieldRow.qml
  LiveSetupKeyRow.qml
  LiveSetupPrimaryCard.qml
  LiveSetupShieldCard.qml
  LiveSetupWindowView.qml
)
foreach(view IN LISTS live_views)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/${view} PROPERTIES QT_RESOURCE_ALIAS ${view})
endforeach()
list(TRANSFORM live_views PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
qt_target_qml_sources(brivora_ui QML_FILES ${live_views})
target_sources(brivora_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LiveSetupWindowState.cpp ${CMAKE_CURRENT_LIST_DIR}/LiveSetupWindowState.h
)
