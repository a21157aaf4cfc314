# The library window: its root view, its cards and the C++ state they show.
set(library_views
  LibraryAndTrimWindowView.qml
  LibraryButton.qml
  LibraryCard.qml
  LibraryFileCard.qml
  LibraryPreviewBox.qml
  LibraryProgressBar.qml
  LibrarySubtitleCard.qml
  LibrarySummaryCard.qml
  LibraryTrimCard.qml
)
# The views keep their place at the module's root, where the shell finds the
# window's root view.
foreach(view IN LISTS library_views)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/${view} PROPERTIES QT_RESOURCE_ALIAS ${view})
endforeach()
list(TRANSFORM library_views PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
qt_target_qml_sources(brivora_ui QML_FILES ${library_views})
target_sources(brivora_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LibraryCardState.cpp ${CMAKE_CURRENT_LIST_DIR}/LibraryCardState.h
  ${CMAKE_CURRENT_LIST_DIR}/LibraryFeedback.cpp ${CMAKE_CURRENT_LIST_DIR}/LibraryFeedback.h
  ${CMAKE_CURRENT_LIST_DIR}/LibraryWindowState.cpp ${CMAKE_CURRENT_LIST_DIR}/LibraryWindowState.h
  ${CMAKE_CURRENT_LIST_DIR}/OffMainThread.h
  ${CMAKE_CURRENT_LIST_DIR}/SubtitleCardState.cpp ${CMAKE_CURRENT_LIST_DIR}/SubtitleCardState.h
  ${CMAKE_CURRENT_LIST_DIR}/SummaryCardState.cpp ${CMAKE_CURRENT_LIST_DIR}/SummaryCardState.h
  ${CMAKE_CURRENT_LIST_DIR}/SummaryFileNames.cpp ${CMAKE_CURRENT_LIST_DIR}/SummaryFileNames.h
  ${CMAKE_CURRENT_LIST_DIR}/TextFiles.cpp ${CMAKE_CURRENT_LIST_DIR}/TextFiles.h
  ${CMAKE_CURRENT_LIST_DIR}/TrimCardState.cpp ${CMAKE_CURRENT_LIST_DIR}/TrimCardState.h
)
