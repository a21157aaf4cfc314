#pragma once

#include "model/services/PermissionServices.h"

// What the permission manager asks of the system: the X11, PulseAudio and
// desktop implementations.
PermissionServices systemPermissionServices();
