target_sources(brivora_platform PRIVATE
  system/AppRelauncher.h
  system/DBusPowerManagement.cpp system/DBusPowerManagement.h
  system/DesktopSettings.h
  system/DesktopSettingsLauncher.cpp system/DesktopSettingsLauncher.h
  system/DetachedAppRelauncher.cpp system/DetachedAppRelauncher.h
  system/LibsecretPasswordStore.cpp system/LibsecretPasswordStore.h
  system/PasswordStore.h
  system/PowerManagement.h
)
target_link_libraries(brivora_platform PUBLIC Qt6::DBus PRIVATE PkgConfig::LIBSECRET)
