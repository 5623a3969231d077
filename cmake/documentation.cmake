# SPDX-License-Identifier: GPL-3.0-or-later
# Man pages (German roff under man/, one per program), compressed at build time
# as Debian installs them, and the README and the licence under share/doc/brevanto.
find_program(GZIP_PROGRAM gzip REQUIRED)

file(GLOB BREVANTO_MAN_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/*.1)
set(BREVANTO_COMPRESSED_MAN_PAGES "")
foreach(page ${BREVANTO_MAN_PAGES})
  get_filename_component(page_name ${page} NAME)
  set(compressed ${CMAKE_BINARY_DIR}/man/${page_name}.gz)
  # -n keeps the name and time stamp out, so the same page always gives the same bytes.
  add_custom_command(OUTPUT ${compressed}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                     COMMAND ${GZIP_PROGRAM} -9 -n -c ${page} > ${compressed}
                     DEPENDS ${page} VERBATIM)
  list(APPEND BREVANTO_COMPRESSED_MAN_PAGES ${compressed})
endforeach()

add_custom_target(documentation ALL DEPENDS ${BREVANTO_COMPRESSED_MAN_PAGES})

install(FILES ${BREVANTO_COMPRESSED_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The changelog and the copyright file of the Debian package come from debian/
# (dpkg-buildpackage installs them); a plain install carries the licence itself.
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
