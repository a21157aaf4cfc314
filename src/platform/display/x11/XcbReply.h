#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// xcb hands out replies allocated with malloc; this frees them with the scope.
struct XcbFree {
  void operator()(void* reply) const { std::free(reply); }
};

template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

// Waits for the reply to `cookie` through the request's reply function, e.g.
// replyTo(xcb_get_geometry_reply, connection, cookie). Empty when the server
// answered with an error; the error is dropped.
template <typename Reply, typename Cookie>
XcbReply<Reply> replyTo(Reply* (*read)(xcb_connection_t*, Cookie, xcb_generic_error_t**), xcb_connection_t* connection,
                        Cookie cookie) {
  return XcbReply<Reply>(read(connection, cookie, nullptr));
}
