# The settings window, its four tabs (save and naming, quick-start guide,
# shortcuts, recording and AI with the watermark card), the pieces of their
# look they share, and the C++ adaptors that present the model to them.
# The views keep their place at the module's root, where the other views and
# the module's resources find them.
set(settings_views
  OptionPicker.qml
  QuickStartGuideTab.qml
  RecordingAITab.qml
  SaveNamingTab.qml
  SettingsButton.qml
  SettingsCard.qml
  SettingsTabPane.qml
  SettingsWindow.qml
  ShortcutRecorderRowView.qml
  ShortcutsTab.qml
  TintedSwitch.qml
  WatermarkCard.qml
)
foreach(view IN LISTS settings_views)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/${view} PROPERTIES QT_RESOURCE_ALIAS ${view})
endforeach()
list(TRANSFORM settings_views PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
qt_target_qml_sources(brivora_ui QML_FILES ${settings_views})
target_sources(brivora_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/QuickStartGuideTabState.cpp ${CMAKE_CURRENT_LIST_DIR}/QuickStartGuideTabState.h
  ${CMAKE_CURRENT_LIST_DIR}/RecordingAITabState.cpp ${CMAKE_CURRENT_LIST_DIR}/RecordingAITabState.h
  ${CMAKE_CURRENT_LIST_DIR}/SaveNamingTabState.cpp ${CMAKE_CURRENT_LIST_DIR}/SaveNamingTabState.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsWindowState.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsWindowState.h
  ${CMAKE_CURRENT_LIST_DIR}/ShortcutRecorderRow.cpp ${CMAKE_CURRENT_LIST_DIR}/ShortcutRecorderRow.h
  ${CMAKE_CURRENT_LIST_DIR}/ShortcutsTabState.cpp ${CMAKE_CURRENT_LIST_DIR}/ShortcutsTabState.h
  ${CMAKE_CURRENT_LIST_DIR}/WatermarkCardState.cpp ${CMAKE_CURRENT_LIST_DIR}/WatermarkCardState.h
)
