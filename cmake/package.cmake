# The Debian package (tools/package): what the install rules put under /usr, with the shared
# libraries' packages as dependencies.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ringflight)
set(CPACK_PACKAGE_VENDOR "Ringflight")
set(CPACK_PACKAGE_CONTACT "Ringflight maintainers <maintainers@ringflight.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade flight game with rings, balloons and fuel")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Fly through rings, hit balloons, pick up fuel and land on the pad before the\n"
  "mission clock runs out. Ten missions, a tutorial and four objective levels;\n"
  "cash from completed missions buys aircraft in the hangar. Plays with the\n"
  "mouse, a touch screen or the keyboard.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the shared-library scan cannot see them: the font, SDL2 and OpenAL (opened
# on first use), and OpenGL/EGL behind libepoxy.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libsdl2-2.0-0, libopenal1, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
