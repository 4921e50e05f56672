# What `cpack` makes from a build: on Linux a Debian package of the program, its desktop entry,
# icons and copyright; for Windows a zip of dorvinex.exe and its readme.
set(CPACK_PACKAGE_NAME dorvinex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "dorvinex developers")
set(CPACK_PACKAGE_CONTACT "dorvinex developers <dorvinex@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "always-on-top desktop clock that hides under the pointer")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME dorvinex-${PROJECT_VERSION}-windows)
  # The two files at the top of the zip: unpacking makes the folder the program lives in.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The upper line's default font is a Japanese one, and its weekday a Japanese character: a
  # font with Japanese glyphs, or the weekday is drawn as a box.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-noto-cjk)
  # One text; Debian's tools want its lines under 80 characters.
  string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A small clock that stays on top of every window and shows two lines of\n"
    "local date and time, each through a pattern of the user's choice, on an\n"
    "LCD-like face in a tinted metallic bezel. It hides while the mouse pointer\n"
    "is over it unless Ctrl is held, and a tray icon shows or hides it. Its menu\n"
    "offers resizing, a frameless mode, fonts, colours and patterns, four daily\n"
    "alarms, a quick countdown and a time stamp to the clipboard. Every setting\n"
    "is saved at once in an INI file.")
endif()

include(CPack)
