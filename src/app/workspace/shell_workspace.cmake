# The workspace wired into the application delegate: the floating panels,
# the capture overlays and the presentation overlay's windows over the model.
target_sources(brivora_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PaletteSymbols.cpp ${CMAKE_CURRENT_LIST_DIR}/PaletteSymbols.h
  ${CMAKE_CURRENT_LIST_DIR}/WorkspacePanels.cpp ${CMAKE_CURRENT_LIST_DIR}/WorkspacePanels.h
)
