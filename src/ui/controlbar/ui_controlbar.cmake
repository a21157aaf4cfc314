# The control bar's frame and main sections, the status badge, and the
# pieces of their look they share, with the C++ adaptors that present the
# model to them.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/BarPalette.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
# The views keep their place at the module's root, where the other views and
# the module's resources find them.
set(controlbar_views
  AudioMixerDrawer.qml
  AudioSection.qml
  BarPalette.qml
  CaptureTargetSection.qml
  CollapseDrawerButton.qml
  CollapsedMenuButton.qml
  ControlBar.qml
  ControlBarBanner.qml
  DrawerCard.qml
  FrostedGlassMaterial.qml
  GlassCapsule.qml
  IconTile.qml
  LevelMeterBars.qml
  LiveStreamDrawer.qml
  MicDeviceChip.qml
  MicrophoneDrawer.qml
  MiniQuickChip.qml
  PlainButton.qml
  PlainShadow.qml
  PresentationDrawer.qml
  QuickPreviewToast.qml
  RecordingSection.qml
  ScheduleButtonSection.qml
  StatusBadge.qml
  TintedSlider.qml
  VolumeCard.qml
)
foreach(view IN LISTS controlbar_views)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/${view} PROPERTIES QT_RESOURCE_ALIAS ${view})
endforeach()
list(TRANSFORM controlbar_views PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
qt_target_qml_sources(brivora_ui QML_FILES ${controlbar_views})
target_sources(brivora_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AudioInputTexts.cpp ${CMAKE_CURRENT_LIST_DIR}/AudioInputTexts.h
  ${CMAKE_CURRENT_LIST_DIR}/AudioMixerDrawerState.cpp ${CMAKE_CURRENT_LIST_DIR}/AudioMixerDrawerState.h
  ${CMAKE_CURRENT_LIST_DIR}/AudioSectionState.cpp ${CMAKE_CURRENT_LIST_DIR}/AudioSectionState.h
  ${CMAKE_CURRENT_LIST_DIR}/AutomationSectionState.cpp ${CMAKE_CURRENT_LIST_DIR}/AutomationSectionState.h
  ${CMAKE_CURRENT_LIST_DIR}/CaptureTargetState.cpp ${CMAKE_CURRENT_LIST_DIR}/CaptureTargetState.h
  ${CMAKE_CURRENT_LIST_DIR}/ControlBarState.cpp ${CMAKE_CURRENT_LIST_DIR}/ControlBarState.h
  ${CMAKE_CURRENT_LIST_DIR}/FloatingToolTip.cpp ${CMAKE_CURRENT_LIST_DIR}/FloatingToolTip.h
  ${CMAKE_CURRENT_LIST_DIR}/LiveDrawerState.cpp ${CMAKE_CURRENT_LIST_DIR}/LiveDrawerState.h
  ${CMAKE_CURRENT_LIST_DIR}/LiveQualityText.cpp ${CMAKE_CURRENT_LIST_DIR}/LiveQualityText.h
  ${CMAKE_CURRENT_LIST_DIR}/MicrophoneDrawerState.cpp ${CMAKE_CURRENT_LIST_DIR}/MicrophoneDrawerState.h
  ${CMAKE_CURRENT_LIST_DIR}/PresentationDrawerState.cpp ${CMAKE_CURRENT_LIST_DIR}/PresentationDrawerState.h
  ${CMAKE_CURRENT_LIST_DIR}/PullDownMenu.cpp ${CMAKE_CURRENT_LIST_DIR}/PullDownMenu.h
  ${CMAKE_CURRENT_LIST_DIR}/QuickPreviewToastState.cpp ${CMAKE_CURRENT_LIST_DIR}/QuickPreviewToastState.h
  ${CMAKE_CURRENT_LIST_DIR}/RecordingSectionState.cpp ${CMAKE_CURRENT_LIST_DIR}/RecordingSectionState.h
  ${CMAKE_CURRENT_LIST_DIR}/StatusBadgeState.cpp ${CMAKE_CURRENT_LIST_DIR}/StatusBadgeState.h
  ${CMAKE_CURRENT_LIST_DIR}/ThumbnailImage.cpp ${CMAKE_CURRENT_LIST_DIR}/ThumbnailImage.h
  ${CMAKE_CURRENT_LIST_DIR}/VolumeCardState.cpp ${CMAKE_CURRENT_LIST_DIR}/VolumeCardState.h
  ${CMAKE_CURRENT_LIST_DIR}/VolumeLevel.cpp ${CMAKE_CURRENT_LIST_DIR}/VolumeLevel.h
  ${CMAKE_CURRENT_LIST_DIR}/VolumePresets.cpp ${CMAKE_CURRENT_LIST_DIR}/VolumePresets.h
)
# Menus (widgets) and help tips are windows of their own, registered as ours.
target_link_libraries(brivora_ui PUBLIC Qt6::Widgets brivora_platform)
