# The Debian package: `cpack -G DEB` in the build folder (or the target
# skyfolio_deb) writes skyfolio_1.0_amd64.deb. Runtime dependencies come
# from dpkg-shlibdeps, so the package needs only what the program links.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skyfolio)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Skyfolio developers")
set(CPACK_PACKAGE_CONTACT "Skyfolio developers <skyfolio@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catalogue of astrophotographs")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Skyfolio keeps a catalogue of finished astrophotographs. Each picture is\n\
stored as a PNG copy together with what was photographed and how: capture\n\
date, object type, catalogue numbers, name, constellation, telescope,\n\
camera, filter, exposure, notes, moon phase and a favourite mark.\n\
.\n\
Pictures are added from files, by drag and drop or from the clipboard, and\n\
can be cropped, mirrored, rotated and resized on the way in. The catalogue\n\
is filtered in the main window and browsed in a viewer with zoom, panning,\n\
image scale, export and slideshows. It is kept in an embedded MariaDB\n\
server, so no database service needs to run.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The User manual button opens the PDF through the desktop's opener. Plate
# solving runs astrometry.net's programs with the index of fields from 1
# degree up; the indexes for smaller fields are large and wanted by few.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, astrometry.net, astrometry-data-tycho2-10-19")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "astrometry-data-tycho2-07, astrometry-data-tycho2-08, astrometry-data-tycho2-09")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)

set(SKYFOLIO_DEB ${CMAKE_BINARY_DIR}/package/skyfolio_${PROJECT_VERSION}_amd64.deb CACHE INTERNAL "")
add_custom_target(skyfolio_deb
  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Packing ${SKYFOLIO_DEB}"
  VERBATIM)
add_dependencies(skyfolio_deb skyfolio skyfolio-create-catalogue skyfolio-export skyfolio-import skyfolio_resources skyfolio_desktop_files skyfolio_manual)
