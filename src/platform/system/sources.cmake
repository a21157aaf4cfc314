target_sources(brivora_platform PRIVATE
  system/ApplicationQuit.h
  system/AppRelauncher.h
  system/DBusPowerManagement.cpp system/DBusPowerManagement.h
  system/DesktopSettings.h
  system/DesktopSettingsLauncher.cpp system/DesktopSettingsLauncher.h
  system/DesktopWorkspace.h
  system/DetachedAppRelauncher.cpp system/DetachedAppRelauncher.h
  system/DetachedProcess.cpp system/DetachedProcess.h
  system/FileChooser.h
  system/FreedesktopWorkspace.cpp system/FreedesktopWorkspace.h
  system/LibsecretPasswordStore.cpp system/LibsecretPasswordStore.h
  system/PasswordStore.h
  system/PowerManagement.h
  system/QtApplicationQuit.cpp system/QtApplicationQuit.h
  system/TerminationSignals.cpp system/TerminationSignals.h
  system/WidgetsFileChooser.cpp system/WidgetsFileChooser.h
)
# Widgets for the modal panels: the file choosers and the quit question.
target_link_libraries(brivora_platform PUBLIC Qt6::DBus PRIVATE PkgConfig::LIBSECRET Qt6::Widgets)
# The single running instance talks over a local socket.
target_sources(brivora_platform PRIVATE
  system/LocalSocketSingleInstance.cpp system/LocalSocketSingleInstance.h
  system/SingleInstance.h
)
find_package(Qt6 REQUIRED COMPONENTS Network)
target_link_libraries(brivora_platform PRIVATE Qt6::Network)
