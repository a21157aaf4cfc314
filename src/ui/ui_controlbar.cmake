# The control bar's frame and main sections, the status badge, and the
# pieces of their look they share, with the C++ adaptors that present the
# model to them.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/BarPalette.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
qt_target_qml_sources(brivora_ui
  QML_FILES
    AudioSection.qml
    BarPalette.qml
    CaptureTargetSection.qml
    CollapseDrawerButton.qml
    CollapsedMenuButton.qml
    ControlBar.qml
    ControlBarBanner.qml
    FrostedGlassMaterial.qml
    GlassCapsule.qml
    IconTile.qml
    LevelMeterBars.qml
    PlainButton.qml
    PlainShadow.qml
    RecordingSection.qml
    StatusBadge.qml
)
target_sources(brivora_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AudioSectionState.cpp ${CMAKE_CURRENT_LIST_DIR}/AudioSectionState.h
  ${CMAKE_CURRENT_LIST_DIR}/CaptureTargetState.cpp ${CMAKE_CURRENT_LIST_DIR}/CaptureTargetState.h
  ${CMAKE_CURRENT_LIST_DIR}/ControlBarState.cpp ${CMAKE_CURRENT_LIST_DIR}/ControlBarState.h
  ${CMAKE_CURRENT_LIST_DIR}/FloatingToolTip.cpp ${CMAKE_CURRENT_LIST_DIR}/FloatingToolTip.h
  ${CMAKE_CURRENT_LIST_DIR}/ModelViewState.cpp ${CMAKE_CURRENT_LIST_DIR}/ModelViewState.h
  ${CMAKE_CURRENT_LIST_DIR}/PullDownMenu.cpp ${CMAKE_CURRENT_LIST_DIR}/PullDownMenu.h
  ${CMAKE_CURRENT_LIST_DIR}/RecordingSectionState.cpp ${CMAKE_CURRENT_LIST_DIR}/RecordingSectionState.h
  ${CMAKE_CURRENT_LIST_DIR}/StatusBadgeState.cpp ${CMAKE_CURRENT_LIST_DIR}/StatusBadgeState.h
  ${CMAKE_CURRENT_LIST_DIR}/VolumeLevel.cpp ${CMAKE_CURRENT_LIST_DIR}/VolumeLevel.h
)
# Menus and tooltips are windows of their own (widgets), registered as ours.
target_link_libraries(brivora_ui PUBLIC Qt6::Widgets brivora_platform)
