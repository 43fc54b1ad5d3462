# Installing the program as a desktop program: the program directory under lib/quorva02 with
# a command in bin, the tools, the menu entry, the MIME type of returns and the icon; CPack
# makes a .deb of the same.
include_guard(GLOBAL)

install(DIRECTORY ${QV_PROG_DIR}/ DESTINATION lib/quorva02 USE_SOURCE_PERMISSIONS
  PATTERN "pftest_*" EXCLUDE)
# The program finds its directory from its own file, so the command is a link to it.
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(CREATE_LINK ../lib/quorva02/quorva02
       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/quorva02\" SYMBOLIC)")
# The container tool beside the program; its command finds the platform library there.
install(PROGRAMS ${QV_BIN_DIR}/qvdat DESTINATION lib/quorva02)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/resources/qvdat.sh DESTINATION bin RENAME qvdat)
install(FILES ${PROJECT_SOURCE_DIR}/resources/quorva02.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/quorva02-mime.xml
  DESTINATION share/mime/packages RENAME quorva02.xml)
install(FILES ${PROJECT_SOURCE_DIR}/resources/bitmaps/128.svg
  DESTINATION share/icons/hicolor/scalable/apps RENAME quorva02.svg)

# The icon in the fixed sizes desktops look for, drawn from the same picture.
find_program(QV_RSVG rsvg-convert)
if(QV_RSVG)
  set(icon_outputs)
  foreach(size 16 24 32 48 64 128 256)
    set(out ${CMAKE_BINARY_DIR}/icons/${size}x${size}/quorva02.png)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${QV_RSVG} -w ${size} -h ${size} -o ${out}
              ${PROJECT_SOURCE_DIR}/resources/bitmaps/128.svg
      DEPENDS ${PROJECT_SOURCE_DIR}/resources/bitmaps/128.svg VERBATIM)
    list(APPEND icon_outputs ${out})
    install(FILES ${out} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(qv_icons ALL DEPENDS ${icon_outputs})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorva02)
set(CPACK_PACKAGE_VENDOR "Copper Grove Software")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Prepare a 2002 US individual income-tax return")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Copper Grove Software <support@coppergrove.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6widgets6, libqt6printsupport6, libqt6network6, libqt6svg6, libzint2.11, fonts-liberation2, fonts-dejavu-core")
include(CPack)
