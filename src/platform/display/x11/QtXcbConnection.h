#pragma once

#include <xcb/xcb.h>

// Qt's own connection to the X server, for what Qt has no call for. None
// without an X11 application, and none once the connection has failed (the
// server went away): nothing sent on it then would arrive, and nothing is
// to be waited for on it.
xcb_connection_t* qtXcbConnection();
