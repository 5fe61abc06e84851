# The Debian package, zel-solitaire_<version>_<arch>.deb, made by CPack from the normal build:
# `./zel package`, or `cpack -G DEB` in a configured and built build folder. It installs under
# /usr what the install rules name: the game, the deck editor, zeldeck, zelsolve, the card library, the
# data (Fernhollow deck, rules texts), the desktop files, the icons, the AppStream metadata and
# the manual pages. The dependencies come from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zel-solitaire)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zel Solitaire developers")
# A placeholder address until the project names its maintainers' one.
set(CPACK_PACKAGE_CONTACT "The Zel Solitaire developers <maintainers@zel-solitaire.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "patience card games with exchangeable decks")
set(CPACK_PACKAGE_DESCRIPTION
    "Zel Solitaire plays six patience games (Klondike, Free Cell, Spider, Monte Carlo, Pyramid,
Diplomat) with exchangeable decks. A deck editor makes decks from your own pictures, and the
zeldeck tool draws the desktop's card themes into decks.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The card library and the update library are the package's own: dpkg-shlibdeps finds them
# beside the programs in the staging folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE ZEL_DEB_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT ZEL_DEB_ARCH)
  set(ZEL_DEB_ARCH amd64)
endif()
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${ZEL_DEB_ARCH})
set(CPACK_DEBIAN_FILE_NAME ${CPACK_PACKAGE_NAME}_${PROJECT_VERSION}_${ZEL_DEB_ARCH}.deb)
include(CPack)

# The package checked as a user's machine would see it (label package): built into a scratch
# folder, its metadata validated, its contents listed, unpacked into a scratch root and the game
# started from there.
if(NOT ZEL_FUZZ)
  add_test(NAME package_check
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-package.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} ${ZEL_DEB_ARCH})
  set_tests_properties(package_check PROPERTIES LABELS package SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
