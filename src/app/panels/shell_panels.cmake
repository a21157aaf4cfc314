# Floating panels, their stacking order, the control bar's placement, and the
# bindings that keep panels and capture overlays in step with the model.
target_sources(brivora_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CaptureOverlays.cpp ${CMAKE_CURRENT_LIST_DIR}/CaptureOverlays.h
  ${CMAKE_CURRENT_LIST_DIR}/CaptureOverlaySurface.h
  ${CMAKE_CURRENT_LIST_DIR}/ControlBarHost.cpp ${CMAKE_CURRENT_LIST_DIR}/ControlBarHost.h
  ${CMAKE_CURRENT_LIST_DIR}/ControlBarPlacement.cpp ${CMAKE_CURRENT_LIST_DIR}/ControlBarPlacement.h
  ${CMAKE_CURRENT_LIST_DIR}/FloatingPanel.cpp ${CMAKE_CURRENT_LIST_DIR}/FloatingPanel.h
  ${CMAKE_CURRENT_LIST_DIR}/ModelBindings.cpp ${CMAKE_CURRENT_LIST_DIR}/ModelBindings.h
  ${CMAKE_CURRENT_LIST_DIR}/OverlayInteractivity.cpp ${CMAKE_CURRENT_LIST_DIR}/OverlayInteractivity.h
  ${CMAKE_CURRENT_LIST_DIR}/OverlayPanelSurface.cpp ${CMAKE_CURRENT_LIST_DIR}/OverlayPanelSurface.h
  ${CMAKE_CURRENT_LIST_DIR}/PanelContent.cpp ${CMAKE_CURRENT_LIST_DIR}/PanelContent.h
  ${CMAKE_CURRENT_LIST_DIR}/PanelEnvironment.h
  ${CMAKE_CURRENT_LIST_DIR}/PanelScreens.cpp ${CMAKE_CURRENT_LIST_DIR}/PanelScreens.h
  ${CMAKE_CURRENT_LIST_DIR}/PanelStack.cpp ${CMAKE_CURRENT_LIST_DIR}/PanelStack.h
  ${CMAKE_CURRENT_LIST_DIR}/StatusPanelPlacement.cpp ${CMAKE_CURRENT_LIST_DIR}/StatusPanelPlacement.h
  ${CMAKE_CURRENT_LIST_DIR}/StatusPanels.cpp ${CMAKE_CURRENT_LIST_DIR}/StatusPanels.h
)
# What a panel shows until its view exists.
qt_add_resources(brivora_shell shell_panel_placeholder
  PREFIX /brivora/shell
  BASE ${CMAKE_CURRENT_LIST_DIR}
  FILES ${CMAKE_CURRENT_LIST_DIR}/PanelPlaceholder.qml
)
