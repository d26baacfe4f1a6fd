# `cmake --install` makes a CMake package of the control and the platform it is written against:
# outside programs do find_package(ZestListBox) and link ZestListBox::ZestListBox.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZEST_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/ZestListBox")

# Everything zest_control reaches through its link interface has to be in the export set,
# zest_options too: static libraries carry their private dependencies as link-only items.
set(_zest_installed_layers
    zest_vcl zest_controls zest_user zest_text zest_gdi zest_imaging zest_res zest_host zest_sdl
    zest_headless)
set_target_properties(zest_control PROPERTIES EXPORT_NAME ZestListBox)
install(TARGETS zest_control ${_zest_installed_layers} zest_options
        EXPORT ZestListBoxTargets
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
install(EXPORT ZestListBoxTargets
        NAMESPACE ZestListBox::
        DESTINATION "${ZEST_INSTALL_CMAKEDIR}")

# Headers keep their repository paths, so includes read the same inside and outside the tree.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/platform/"
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
        FILES_MATCHING PATTERN "*.h")
install(FILES "${PROJECT_SOURCE_DIR}/control/ZestListBox.h"
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/control")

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
