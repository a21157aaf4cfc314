target_sources(brivora_platform PRIVATE
  system/DBusPowerManagement.cpp system/DBusPowerManagement.h
  system/LibsecretPasswordStore.cpp system/LibsecretPasswordStore.h
  system/PasswordStore.h
  system/PowerManagement.h
)
target_link_libraries(brivora_platform PUBLIC Qt6::DBus PRIVATE PkgConfig::LIBSECRET)
