# `cmake --install` makes a CMake package of the control and the platform it is written against:
# outside programs do find_package(ZestListBox) and link ZestListBox::ZestListBox.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZEST_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/ZestListBox")

# The control, the class library and the Win32-shaped API with their public headers, and the
# start-up unit a program links as ZestListBox::zest_platform to get the platform started for it.
# The libraries behind them are in the export set as well: static libraries carry their private
# dependencies (zest_options too) as link-only items. Their headers are internal and stay behind;
# a header is installed only as part of a library's public header set, at the path programs
# include it by.
set(_zest_installed_libraries
    zest_control zest_vcl zest_win32 zest_platform zest_startup zest_controls zest_user zest_text
    zest_gdi zest_imaging zest_res zest_host zest_sdl zest_headless zest_access zest_options)
set_target_properties(zest_control PROPERTIES EXPORT_NAME ZestListBox)
install(TARGETS ${_zest_installed_libraries}
        EXPORT ZestListBoxTargets
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        FILE_SET HEADERS DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(EXPORT ZestListBoxTargets
        NAMESPACE ZestListBox::
        DESTINATION "${ZEST_INSTALL_CMAKEDIR}")

configure_package_config_file(
  "${CMAKE_CURRENT_LIST_DIR}/ZestListBoxConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/ZestListBoxConfig.cmake"
  INSTALL_DESTINATION "${ZEST_INSTALL_CMAKEDIR}")
# Before 1.0 every minor version may break the interface.
write_basic_package_version_file(
  "${PROJECT_BINARY_DIR}/ZestListBoxConfigVersion.cmake"
  COMPATIBILITY SameMinorVersion)
install(FILES "${PROJECT_BINARY_DIR}/ZestListBoxConfig.cmake"
              "${PROJECT_BINARY_DIR}/ZestListBoxConfigVersion.cmake"
              "${CMAKE_CURRENT_LIST_DIR}/EmbedResources.cmake"
        DESTINATION "${ZEST_INSTALL_CMAKEDIR}")
