#pragma once

#include <QString>

#include <xcb/xcb.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

// A connection of our own to $DISPLAY, never Qt's: it may be used from any
// thread and its events never reach Qt. The extensions the capture uses are
// negotiated once when it opens; a missing one reads as false.
class XcbConnection {
 public:
  // None with a reason when there is no display or it cannot be reached.
  static std::unique_ptr<XcbConnection> open(QString& error);
  ~XcbConnection();

  XcbConnection(const XcbConnection&) = delete;
  XcbConnection& operator=(const XcbConnection&) = delete;

  xcb_connection_t* get() const { return connection_; }
  xcb_window_t root() const { return root_; }
  bool hasFailed() const { return xcb_connection_has_error(connection_) != 0; }
  int fileDescriptor() const { return xcb_get_file_descriptor(connection_); }

  // Returns once the server has handled everything sent before.
  void sync();
  // The atoms of the names, in one round trip; XCB_ATOM_NONE where one fails.
  std::vector<xcb_atom_t> atoms(std::initializer_list<const char*> names);

  bool hasShm() const { return hasShm_; }
  bool hasComposite() const { return hasComposite_; }
  bool hasDamage() const { return hasDamage_; }
  bool hasXFixes() const { return hasXFixes_; }
  bool hasRandr() const { return hasRandr_; }
  // XInput 2, whose events come as generic events of xinputOpcode().
  bool hasXInput2() const { return hasXInput2_; }
  uint8_t damageEventBase() const { return damageEventBase_; }
  uint8_t randrEventBase() const { return randrEventBase_; }
  uint8_t xfixesEventBase() const { return xfixesEventBase_; }
  uint8_t xinputOpcode() const { return xinputOpcode_; }

 private:
  XcbConnection(xcb_connection_t* connection, xcb_window_t root);
  void negotiateExtensions();

  xcb_connection_t* connection_;
  const xcb_window_t root_;
  bool hasShm_ = false;
  bool hasComposite_ = false;
  bool hasDamage_ = false;
  bool hasXFixes_ = false;
  bool hasRandr_ = false;
  bool hasXInput2_ = false;
  uint8_t damageEventBase_ = 0;
  uint8_t randrEventBase_ = 0;
  uint8_t xfixesEventBase_ = 0;
  uint8_t xinputOpcode_ = 0;
};
