# The Debian package (make package, or cpack -G DEB in a build folder): the
# programs, their manual pages and documents as `cmake --install` lays them
# out, with the runtime dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ZUV pager code programmer for alphanumeric pagers in their cradle")
set(CPACK_PACKAGE_CONTACT ${PAGER_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PAGER_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "wideedit and alphaedit edit the whole configuration of an alphanumeric pager
of the wide-area or the alpha family on fifteen full-screen pages, read it
from the pager in its programming cradle on a serial port, program one pager
or a batch, and keep configuration files and a register of every pager
programmed. pagersim is a virtual pager on a pseudo-terminal for training and
tests; pagermenu and pagersetup are the family menu and the site settings
editor.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
