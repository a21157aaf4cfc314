/*
 * Gives each instance a temporary profile and a private X server. The constructor lays out the
 * profile's folders and an English language setting, and startProgram points HOME and the XDG
 * variables at those folders. The destructor ends the program, then the moving window, then the
 * compositing manager. Settings must be written before startProgram.
 */
#include "ProgramOnItsOwnDisplay.h"

#include "EventLoopWait.h"
#include "platform/display/x11/XcbReply.h"

#include "core/Localization.h"

#include <QDir>
#include <QFile>

#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace {

// How long xcompmgr may take, once started, to claim the selection.
constexpr std::chrono::milliseconds compositingManagerStartLimit{10'000};

// Whether a client holds the compositing manager selection of the
// display's screen (EWMH).
bool holdsCompositingSelection(const QString& display) {
  // Each call opens a fresh connection and disconnects on every path, including when the
  // connection failed.
  xcb_connection_t* c = xcb_connect(qPrintable(display), nullptr);
  bool owned = false;
  if (!xcb_connection_has_error(c)) {
    // The name ends in the screen number, here 0.
    const QByteArray name = "_NET_WM_CM_S0"_ba;
    const auto atom = replyTo(xcb_intern_atom_reply, c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.data()));
    // Without the atom, an empty reply is used and owned stays false.
    const auto owner = atom ? replyTo(xcb_get_selection_owner_reply, c, xcb_get_selection_owner(c, atom->atom))
                            : XcbReply<xcb_get_selection_owner_reply_t>();
    owned = owner && owner->owner != XCB_WINDOW_NONE;
  }
  xcb_disconnect(c);
  return owned;
}

}  // namespace

ProgramOnItsOwnDisplay::ProgramOnItsOwnDisplay() {
  for (const char* sub : {"home", "config", "data", "cache", "runtime", "recordings"})
    QDir(profile_.path()).mkpath(QString::fromLatin1(sub));
  // Owner-only access (0700), as the XDG base directory rules require of XDG_RUNTIME_DIR.
  QFile::setPermissions(profile_.path() + u"/runtime"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  writeSettings([](SettingsStore& settings) {
    settings.setString(QString::fromUtf16(LanguageStore::settingsKey), rawValue(AppLanguage::en));
  });
}

ProgramOnItsOwnDisplay::~ProgramOnItsOwnDisplay() {
  // The program first: ending its display now would only make it finish.
  program_.reset();
  movingWindow_.reset();
  // An xcompmgr that is still running is killed and reaped so that it does not outlive the
  // fixture.
  if (compositingManager_.state() != QProcess::NotRunning) {
    compositingManager_.kill();
    compositingManager_.waitForFinished();
  }
}

void ProgramOnItsOwnDisplay::writeSettings(const std::function<void(SettingsStore&)>& write) {
  SettingsStore settings(profile_.path() + u"/config/brivora/settings.ini"_s);
  write(settings);
}

QString ProgramOnItsOwnDisplay::saveFolder() const { return profile_.path() + u"/recordings"_s; }

bool ProgramOnItsOwnDisplay::startCompositingManager() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"DISPLAY"_s, display());
  compositingManager_.setProcessEnvironment(environment);
  compositingManager_.setStandardOutputFile(QProcess::nullDevice());
  compositingManager_.setStandardErrorFile(QProcess::nullDevice());
  compositingManager_.start(u"xcompmgr"_s, {});
  // A started process is not enough, because compositing is only in effect once the selection is
  // held.
  return compositingManager_.waitForStarted() &&
         spinUntil([&] { return holdsCompositingSelection(display()); }, compositingManagerStartLimit);
}

void ProgramOnItsOwnDisplay::showMovingWindow(const QRect& rect) {
  movingWindow_ = std::make_unique<AnimatedWindow>(rect, display());
}

void ProgramOnItsOwnDisplay::startProgram() {
  QProcessEnvironment profile;
  for (const auto& [variable, folder] : {std::pair{"HOME", "home"},
                                         {"XDG_CONFIG_HOME", "config"},
                                         {"XDG_DATA_HOME", "data"},
                                         {"XDG_CACHE_HOME", "cache"},
                                         {"XDG_RUNTIME_DIR", "runtime"}}) {
    // Only these variables go in as extra, and ProgramProcess lays them over the test's own
    // environment; for example, HOME becomes the profile path plus "/home".
    profile.insert(QString::fromLatin1(variable), profile_.path() + u'/' + QString::fromLatin1(folder));
  }
  // Replacing program_ destroys any earlier ProgramProcess, which kills it if it is still running.
  program_ = std::make_unique<ProgramProcess>(display(), profile);
}

// Sends SIGTERM without waiting; compositingManagerRuns tells when it has gone.
void ProgramOnItsOwnDisplay::endCompositingManager() { compositingManager_.terminate(); }

void ProgramOnItsOwnDisplay::endServer(ServerEnd end) {
  if (end == ServerEnd::terminated) {
    server_.terminate();
  } else {
    server_.kill();
  }
}
