# What `cmake --install` puts under the prefix: the two shared libraries, their headers
# under include/dwtq in the tree's folders, and the package files that let
# find_package(DwTq) give the target DwTq::DwTq. Test support, tests, benchmarks, fuzz
# targets and examples stay in the build tree.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(DWTQ_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/DwTq)

# Before 1.0 every minor version may change the binary interface.
set_target_properties(DwTq dwtq_platform PROPERTIES
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
# The installed DwTq finds dwtq_platform beside it.
set_target_properties(DwTq PROPERTIES INSTALL_RPATH "$ORIGIN")

# The layers' object libraries are linked into DwTq privately and so are not exported.
install(TARGETS DwTq dwtq_platform EXPORT DwTqExports
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/dwtq)
install(EXPORT DwTqExports NAMESPACE DwTq:: DESTINATION ${DWTQ_PACKAGE_DIR})

configure_package_config_file(cmake/DwTqConfig.cmake.in ${PROJECT_BINARY_DIR}/DwTqConfig.cmake
  INSTALL_DESTINATION ${DWTQ_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/DwTqConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/DwTqConfig.cmake ${PROJECT_BINARY_DIR}/DwTqConfigVersion.cmake
  DESTINATION ${DWTQ_PACKAGE_DIR})
