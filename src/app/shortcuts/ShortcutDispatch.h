#pragma once

#include "model/shortcuts/ShortcutAction.h"

class AppViewModel;

// Runs the model operation of a triggered shortcut, once the start-up gate
// has unlocked the workspace; before that the shortcut does nothing.
void performShortcutAction(AppViewModel& model, ShortcutAction action);
