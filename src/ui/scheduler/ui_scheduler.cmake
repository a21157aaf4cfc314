# The scheduler window: its view and parts, and the adaptors that present
# the model's timetable to them.
set(scheduler_views
  ScheduleButton.qml
  ScheduleGeneratorBox.qml
  SchedulePicker.qml
  ScheduleSlotRow.qml
  ScheduleStepper.qml
  ScheduleSwitch.qml
  SchedulerWindowView.qml
)
# At the module's root, where the shell finds the window's view.
foreach(view IN LISTS scheduler_views)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/${view} PROPERTIES QT_RESOURCE_ALIAS ${view})
endforeach()
list(TRANSFORM scheduler_views PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
qt_target_qml_sources(brivora_ui QML_FILES ${scheduler_views})
target_sources(brivora_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ScheduleRowLook.cpp ${CMAKE_CURRENT_LIST_DIR}/ScheduleRowLook.h
  ${CMAKE_CURRENT_LIST_DIR}/ScheduleSlotList.cpp ${CMAKE_CURRENT_LIST_DIR}/ScheduleSlotList.h
  ${CMAKE_CURRENT_LIST_DIR}/SchedulerWindowState.cpp ${CMAKE_CURRENT_LIST_DIR}/SchedulerWindowState.h
)
