target_sources(brivora_platform PRIVATE
  system/ApplicationQuit.h
  system/AppRelauncher.h
  system/dbus/DBusPowerManagement.cpp system/dbus/DBusPowerManagement.h
  system/DesktopSettings.h
  system/posix/DesktopSettingsLauncher.cpp system/posix/DesktopSettingsLauncher.h
  system/DesktopWorkspace.h
  system/posix/DetachedAppRelauncher.cpp system/posix/DetachedAppRelauncher.h
  system/posix/DetachedProcess.cpp system/posix/DetachedProcess.h
  system/FileChooser.h
  system/dbus/FreedesktopWorkspace.cpp system/dbus/FreedesktopWorkspace.h
  system/libsecret/LibsecretPasswordStore.cpp system/libsecret/LibsecretPasswordStore.h
  system/PasswordStore.h
  system/PowerManagement.h
  system/qt/QtApplicationQuit.cpp system/qt/QtApplicationQuit.h
  system/posix/TerminationSignals.cpp system/posix/TerminationSignals.h
  system/qt/WidgetsFileChooser.cpp system/qt/WidgetsFileChooser.h
)
# Widgets for the modal panels: the file choosers and the quit question.
target_link_libraries(brivora_platform PUBLIC Qt6::DBus PRIVATE PkgConfig::LIBSECRET Qt6::Widgets)
# The single running instance talks over a local socket.
target_sources(brivora_platform PRIVATE
  system/qt/LocalSocketSingleInstance.cpp system/qt/LocalSocketSingleInstance.h
  system/SingleInstance.h
)
find_package(Qt6 REQUIRED COMPONENTS Network)
target_link_libraries(brivora_platform PRIVATE Qt6::Network)
