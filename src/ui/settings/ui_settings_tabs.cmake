# The settings window's shortcuts tab and recording and AI tab with its
# watermark card, the pieces of their look they share, and the C++ adaptors
# that present the model to them.
# The views keep their place at the module's root, where the other views and
# the module's resources find them.
set(settings_tab_views
  BorderedButton.qml
  OptionPicker.qml
  RecordingAITab.qml
  SettingsCard.qml
  SettingsTabPane.qml
  ShortcutRecorderRowView.qml
  ShortcutsTab.qml
  TintedSwitch.qml
  WatermarkCard.qml
)
foreach(view IN LISTS settings_tab_views)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/${view} PROPERTIES QT_RESOURCE_ALIAS ${view})
endforeach()
list(TRANSFORM settings_tab_views PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
qt_target_qml_sources(brivora_ui QML_FILES ${settings_tab_views})
target_sources(brivora_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RecordingAITabState.cpp ${CMAKE_CURRENT_LIST_DIR}/RecordingAITabState.h
  ${CMAKE_CURRENT_LIST_DIR}/ShortcutRecorderRow.cpp ${CMAKE_CURRENT_LIST_DIR}/ShortcutRecorderRow.h
  ${CMAKE_CURRENT_LIST_DIR}/ShortcutsTabState.cpp ${CMAKE_CURRENT_LIST_DIR}/ShortcutsTabState.h
  ${CMAKE_CURRENT_LIST_DIR}/WatermarkCardState.cpp ${CMAKE_CURRENT_LIST_DIR}/WatermarkCardState.h
)
# The views' type registrations name each C++ helper by its file name alone.
target_include_directories(brivora_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR})
