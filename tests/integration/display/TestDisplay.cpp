/*
 * Implements the test's own X connection: the constructor connects through DISPLAY and finds the
 * root of the chosen screen. Each public method that changes the display sends its requests and
 * then calls sync, a GetInputFocus round trip, so the server has handled them before the test
 * looks. Made windows, the wallpaper pixmap and the first screen size are kept in windows_,
 * wallpaper_ and originalScreenSize_. The destructor destroys those windows, restores the size,
 * drops the wallpaper and syncs before disconnecting. Replies come through replyTo, whose result
 * converts to false when no reply came, and atoms are interned by name on demand.
 */
#include "TestDisplay.h"

#include "platform/display/x11/XcbReply.h"

#include <QByteArray>

#include <gtest/gtest.h>
#include <xcb/randr.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstring>

TestDisplay::TestDisplay() {
  // xcb_connect writes the screen number from DISPLAY (":0.1" gives 1), and the loop walks the
  // setup's roots to that screen.
  int screenNumber = 0;
  connection_ = xcb_connect(nullptr, &screenNumber);
  // On failure root_ stays XCB_NONE; tests check isConnected before using the object.
  if (!isConnected()) return;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  root_ = screens.data->root;
}

TestDisplay::~TestDisplay() {
  if (isConnected()) {
    // Only windows still listed are destroyed here, since destroy() takes its window out of
    // windows_.
    for (const xcb_window_t window : windows_) xcb_destroy_window(connection_, window);
    // Puts back the size seen before the first setScreenSize, so a changed screen does not carry
    // over to later tests.
    if (originalScreenSize_) setScreenSize(originalScreenSize_->width(), originalScreenSize_->height());
    if (wallpaper_ != XCB_NONE) {
      // The property is deleted before the pixmap is freed, so the root never names a pixmap that
      // no longer exists.
      xcb_delete_property(connection_, root_, atom("_XROOTPMAP_ID"));
      xcb_free_pixmap(connection_, wallpaper_);
    }
    sync();
  }
  // Reached even for a connection in error, since xcb_connect returns a connection object that
  // still has to be freed.
  xcb_disconnect(connection_);
}

// xcb_connect reports failure through the connection's error state rather than a null pointer, so
// both are checked.
bool TestDisplay::isConnected() const { return connection_ && xcb_connection_has_error(connection_) == 0; }

xcb_window_t TestDisplay::createWindow(const QRect& rect, uint32_t rgb, bool mapped) {
  const xcb_window_t window = xcb_generate_id(connection_);
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, static_cast<int16_t>(rect.x()),
                    static_cast<int16_t>(rect.y()), static_cast<uint16_t>(rect.width()),
                    static_cast<uint16_t>(rect.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXEL, &rgb);
  // Recorded so the destructor destroys it.
  windows_.push_back(window);
  // User-specified position and size: a window manager keeps them.
  constexpr uint32_t userPositionAndSize = (1u << 0) | (1u << 1);
  // WM_SIZE_HINTS is 18 CARDINALs: the flags word, then x, y, width and height; the other 13
  // fields stay zero.
  const uint32_t hints[18] = {userPositionAndSize, static_cast<uint32_t>(rect.x()), static_cast<uint32_t>(rect.y()),
                              static_cast<uint32_t>(rect.width()), static_cast<uint32_t>(rect.height())};
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                      18, hints);
  // An unmapped window still exists on the server, which is how a test gets a window that is
  // listed but not on screen.
  if (mapped) xcb_map_window(connection_, window);
  sync();
  return window;
}

void TestDisplay::describe(xcb_window_t window, const QString& title, const QString& className,
                           const QString& instanceName, std::optional<int32_t> pid) {
  // Latin-1 turns characters it cannot hold into '?', so only _NET_WM_NAME keeps a title like "앞 창
  // ✓" whole.
  setText(window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), title.toUtf8());
  setText(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, title.toLatin1());
  // WM_CLASS holds two NUL-terminated strings, instance first, e.g. "front-app\0FrontApp\0".
  setText(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, instanceName.toLatin1() + '\0' + className.toLatin1() + '\0');
  // Without a pid the property is left unset rather than written as 0.
  if (pid) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                        &*pid);
  }
  sync();
}

void TestDisplay::unmap(xcb_window_t window) {
  xcb_unmap_window(connection_, window);
  sync();
}

void TestDisplay::destroy(xcb_window_t window) {
  xcb_destroy_window(connection_, window);
  // Taken out of the list so the destructor does not destroy it a second time.
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
  sync();
}

void TestDisplay::raise(xcb_window_t window) {
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  // With no window manager the request alone restacks the window above all its siblings.
  xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  sync();
}

void TestDisplay::setColour(xcb_window_t window, uint32_t rgb) {
  xcb_change_window_attributes(connection_, window, XCB_CW_BACK_PIXEL, &rgb);
  // Repaints the whole window with the new background.
  xcb_clear_area(connection_, 0, window, 0, 0, 0, 0);
  sync();
}

void TestDisplay::resize(xcb_window_t window, int width, int height) {
  // The values go in mask-bit order: width, then height.
  const uint32_t size[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
  xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
  sync();
}

void TestDisplay::setAtoms(xcb_window_t window, const char* property, const std::vector<const char*>& values) {
  std::vector<xcb_atom_t> atoms;
  // Interned with only_if_exists 0, so a name the server has not seen yet gets an atom.
  for (const char* value : values) atoms.push_back(atom(value));
  // Format 32 with the count of atoms; an empty list writes an empty property.
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom(property), XCB_ATOM_ATOM, 32,
                      static_cast<uint32_t>(atoms.size()), atoms.data());
  sync();
}

void TestDisplay::setWallpaper(uint32_t rgb) {
  // The pixmap takes the root's size at this call; a later setScreenSize does not resize it.
  const auto geometry = replyTo(xcb_get_geometry_reply, connection_, xcb_get_geometry(connection_, root_));
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  wallpaper_ = xcb_generate_id(connection_);
  // Made at the root depth so it can serve as a root background.
  xcb_create_pixmap(connection_, screen->root_depth, wallpaper_, root_, geometry->width, geometry->height);
  const xcb_gcontext_t gc = xcb_generate_id(connection_);
  // The foreground is the colour, and one rectangle over the whole pixmap fills it.
  xcb_create_gc(connection_, gc, wallpaper_, XCB_GC_FOREGROUND, &rgb);
  const xcb_rectangle_t all{0, 0, geometry->width, geometry->height};
  xcb_poly_fill_rectangle(connection_, wallpaper_, gc, 1, &all);
  // The GC is freed once the fill is sent; the pixmap keeps its pixels.
  xcb_free_gc(connection_, gc);
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, atom("_XROOTPMAP_ID"), XCB_ATOM_PIXMAP, 32, 1,
                      &wallpaper_);
  sync();
}

void TestDisplay::setScreenSize(int width, int height) {
  const QSize size(width, height);
  const QSize current = screenSize();
  // Recorded only before the first change, so repeated calls still bring back the very first size.
  if (!originalScreenSize_) originalScreenSize_ = current;
  const auto resources = replyTo(xcb_randr_get_screen_resources_current_reply, connection_,
                                 xcb_randr_get_screen_resources_current(connection_, root_));
  // ASSERT_TRUE in a void function fails the test and returns from setScreenSize at once, leaving
  // the screen as it was.
  ASSERT_TRUE(resources);
  // Takes the first output of the screen resources, the one output the screen is expected to have.
  const xcb_randr_output_t output = xcb_randr_get_screen_resources_current_outputs(resources.get())[0];
  const auto outputInfo = replyTo(xcb_randr_get_output_info_reply, connection_,
                                  xcb_randr_get_output_info(connection_, output, resources->config_timestamp));
  ASSERT_TRUE(outputInfo);

  // A mode of that size: the server's own, or one made up with plausible timings.
  xcb_randr_mode_t mode = XCB_NONE;
  const xcb_randr_mode_info_t* modes = xcb_randr_get_screen_resources_current_modes(resources.get());
  // When several modes match, the last one found is used.
  for (int i = 0; i < xcb_randr_get_screen_resources_current_modes_length(resources.get()); ++i) {
    if (modes[i].width == width && modes[i].height == height) mode = modes[i].id;
  }
  // With no matching mode, one named e.g. "1280x720_test" is created and added to the output so
  // the CRTC may use it.
  if (mode == XCB_NONE) {
    const QByteArray name = QByteArray::number(width) + 'x' + QByteArray::number(height) + "_test";
    xcb_randr_mode_info_t info{};
    info.width = static_cast<uint16_t>(width);
    info.height = static_cast<uint16_t>(height);
    // For 1280x720: hsync 1390 to 1430, htotal 1650, vsync 725 to 730, vtotal 750, and 74,250,000
    // / (1650 × 750) gives 60 Hz.
    info.dot_clock = 74'250'000;
    info.hsync_start = static_cast<uint16_t>(width + 110);
    info.hsync_end = static_cast<uint16_t>(width + 150);
    info.htotal = static_cast<uint16_t>(width + 370);
    info.vsync_start = static_cast<uint16_t>(height + 5);
    info.vsync_end = static_cast<uint16_t>(height + 10);
    info.vtotal = static_cast<uint16_t>(height + 30);
    // Only the length goes in the info; the name bytes are passed separately in the request.
    info.name_len = static_cast<uint16_t>(name.size());
    const auto created = replyTo(xcb_randr_create_mode_reply, connection_,
                                 xcb_randr_create_mode(connection_, root_, info, name.size(), name.constData()));
    ASSERT_TRUE(created);
    mode = created->mode;
    xcb_randr_add_output_mode(connection_, output, mode);
  }

  // The screen must hold the CRTC at every step: large enough for both
  // sizes while the CRTC changes.
  const auto setScreen = [&](const QSize& screen) {
    // Physical size in millimetres at 96 dots per inch, pixels × 25.4 / 96 written as × 254 / 960:
    // 1920 gives 508 mm.
    xcb_randr_set_screen_size(connection_, root_, static_cast<uint16_t>(screen.width()),
                              static_cast<uint16_t>(screen.height()), static_cast<uint32_t>(screen.width() * 254 / 960),
                              static_cast<uint32_t>(screen.height() * 254 / 960));
  };
  // Going from 1920x1080 to 1280x720, the screen stays 1920x1080 while the CRTC switches, then
  // shrinks; going up, the screen grows first so the larger mode fits.
  setScreen(size.expandedTo(current));
  const auto crtc =
      replyTo(xcb_randr_set_crtc_config_reply, connection_,
              xcb_randr_set_crtc_config(connection_, outputInfo->crtc, XCB_CURRENT_TIME, resources->config_timestamp, 0,
                                        0, mode, XCB_RANDR_ROTATION_ROTATE_0, 1, &output));
  ASSERT_TRUE(crtc && crtc->status == XCB_RANDR_SET_CONFIG_SUCCESS);
  // Shrinks to the exact size; when growing it repeats the size already set.
  setScreen(size);
  sync();
}

QSize TestDisplay::screenSize() {
  const auto geometry = replyTo(xcb_get_geometry_reply, connection_, xcb_get_geometry(connection_, root_));
  // An empty QSize when the geometry query fails.
  return geometry ? QSize(geometry->width, geometry->height) : QSize();
}

void TestDisplay::warpPointer(int x, int y) {
  // A source window of none puts no condition on where the pointer was, and the target is absolute
  // root coordinates.
  xcb_warp_pointer(connection_, XCB_NONE, root_, 0, 0, 0, 0, static_cast<int16_t>(x), static_cast<int16_t>(y));
  sync();
}

void TestDisplay::movePointer(int x, int y) {
  // A motion event with detail 0 moves the pointer to absolute coordinates on the given root.
  xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, static_cast<int16_t>(x),
                      static_cast<int16_t>(y), 0);
  sync();
}

std::optional<xcb_window_t> TestDisplay::parentOf(xcb_window_t window) {
  const auto tree = replyTo(xcb_query_tree_reply, connection_, xcb_query_tree(connection_, window));
  if (!tree) return std::nullopt;
  return tree->parent;
}

xcb_window_t TestDisplay::topLevelOf(xcb_window_t window) {
  // Climbs until the parent is the root; a failed query ends the climb with the window reached so
  // far.
  for (std::optional<xcb_window_t> parent = parentOf(window); parent && *parent != root_; parent = parentOf(window)) {
    window = *parent;
  }
  return window;
}

QRect TestDisplay::rootRectOf(xcb_window_t window) {
  const auto geometry = replyTo(xcb_get_geometry_reply, connection_, xcb_get_geometry(connection_, window));
  // Translating the window's own (0, 0) gives the top-left inside the border in root coordinates.
  const auto origin = replyTo(xcb_translate_coordinates_reply, connection_,
                              xcb_translate_coordinates(connection_, window, root_, 0, 0));
  if (!geometry || !origin) return {};
  return {origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

QRect TestDisplay::outerRectOf(xcb_window_t window) {
  const auto geometry = replyTo(xcb_get_geometry_reply, connection_, xcb_get_geometry(connection_, window));
  if (!geometry) return {};
  // E.g. an inside at (100, 100), 50x50 with border 2 gives (98, 98), 54x54.
  const int border = geometry->border_width;
  return rootRectOf(window).adjusted(-border, -border, border, border);
}

bool TestDisplay::isViewable(xcb_window_t window) {
  const auto attributes =
      replyTo(xcb_get_window_attributes_reply, connection_, xcb_get_window_attributes(connection_, window));
  // Viewable needs the window and all its ancestors mapped, so a mapped window under an unmapped
  // parent is not viewable.
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The reply is thrown away: its arrival proves the earlier requests were handled.
void TestDisplay::sync() { replyTo(xcb_get_input_focus_reply, connection_, xcb_get_input_focus(connection_)); }

xcb_atom_t TestDisplay::atom(const char* name) {
  const auto reply = replyTo(xcb_intern_atom_reply, connection_,
                             xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name));
  // XCB_ATOM_NONE when the reply fails.
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

void TestDisplay::setText(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const QByteArray& text) {
  // Format 8 with the byte count of text, sent without any terminator beyond what text holds.
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, property, type, 8, static_cast<uint32_t>(text.size()),
                      text.constData());
}
