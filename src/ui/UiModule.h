#pragma once

// Makes the views' QML module and its icon font available to the process;
// call once before loading a view.
void initializeUiModule();
