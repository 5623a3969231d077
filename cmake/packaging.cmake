# The Debian package: `cpack -G DEB` in a build folder gives brevanto_<version>_<arch>.deb
# with every program, the man pages and the documents, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brevanto)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "BREVANTO")
# Whoever builds the package for others names themselves here (-DBREVANTO_MAINTAINER=...).
set(BREVANTO_MAINTAINER "BREVANTO-Entwickler <brevanto@example.org>" CACHE STRING "The maintainer of the Debian package")
set(CPACK_PACKAGE_CONTACT "${BREVANTO_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# The libraries the programs link against, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Read from packaging/: what the package needs beyond its libraries (fonts that
# are found at run time, the spooler's client), one relation a line.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/depends BREVANTO_EXTRA_DEPENDS REGEX "^[^#]")
list(JOIN BREVANTO_EXTRA_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/recommends BREVANTO_RECOMMENDS REGEX "^[^#]")
list(JOIN BREVANTO_RECOMMENDS ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)

# packaging/description: the summary line, then the long description in English
# and German (CPack indents each line by one blank, as the control file wants).
file(READ ${CMAKE_SOURCE_DIR}/packaging/description BREVANTO_DESCRIPTION)
string(STRIP "${BREVANTO_DESCRIPTION}" BREVANTO_DESCRIPTION)
string(FIND "${BREVANTO_DESCRIPTION}" "\n" BREVANTO_SUMMARY_END)
string(SUBSTRING "${BREVANTO_DESCRIPTION}" 0 ${BREVANTO_SUMMARY_END} CPACK_PACKAGE_DESCRIPTION_SUMMARY)
math(EXPR BREVANTO_LONG_START "${BREVANTO_SUMMARY_END} + 1")
string(SUBSTRING "${BREVANTO_DESCRIPTION}" ${BREVANTO_LONG_START} -1 CPACK_DEBIAN_PACKAGE_DESCRIPTION)

include(CPack)
