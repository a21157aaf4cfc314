brivora_add_test(permission_unit_tests
  SOURCES
    PermissionFakes.cpp PermissionFakes.h
    PermissionManagerTest.cpp
  LIBS brivora_app_services
)
