target_sources(brivora_platform PRIVATE
  system/ApplicationQuit.h
  system/AppRelauncher.h
  system/DBusPowerManagement.cpp system/DBusPowerManagement.h
  system/DesktopSettings.h
  system/DesktopSettingsLauncher.cpp system/DesktopSettingsLauncher.h
  system/DesktopWorkspace.h
  system/DetachedAppRelauncher.cpp system/DetachedAppRelauncher.h
  system/FileChooser.h
  system/FreedesktopWorkspace.cpp system/FreedesktopWorkspace.h
  system/LibsecretPasswordStore.cpp system/LibsecretPasswordStore.h
  system/PasswordStore.h
  system/PowerManagement.h
  system/QtApplicationQuit.cpp system/QtApplicationQuit.h
  system/WidgetsFileChooser.cpp system/WidgetsFileChooser.h
)
# Widgets for the modal panels: the file choosers and the quit question.
target_link_libraries(brivora_platform PUBLIC Qt6::DBus PRIVATE PkgConfig::LIBSECRET Qt6::Widgets)
