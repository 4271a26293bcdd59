# The Debian package: `cpack` in a build folder writes quillery_VERSION_ARCH.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillery)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillery")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop picture inventories")
set(CPACK_PACKAGE_DESCRIPTION
    "Design an inventory's form of typed fields, keep records with any number of pictures, find them by words or by a field's value, and print reports. Includes quillery-tool for looking after inventories from the command line, with backups.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quillery maintainers <maintainers@quillery.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Libraries the executables link come from dpkg-shlibdeps; Qt's X11 platform plugin is loaded at
# run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# xdg-utils opens the user guide in a browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-dejavu-core, hicolor-icon-theme")
include(CPack)
