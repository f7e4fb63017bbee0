# The Debian package: `cpack -G DEB` in the build folder writes bextor_<version>_<arch>.deb,
# which installs the programs, their data and the desktop files under /usr. Its dependencies
# are the Debian packages of the shared libraries the programs link (found by dpkg-shlibdeps)
# and Qt's platform plugins.
set(CPACK_PACKAGE_NAME bextor)
set(CPACK_PACKAGE_VENDOR "The Bextor team")
set(CPACK_PACKAGE_CONTACT "The Bextor team <team@bextor.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Loudspeaker enclosure design")
set(CPACK_PACKAGE_DESCRIPTION
    "Bextor designs closed, vented, bandpass, passive-radiator and ABC boxes for loudspeaker drivers, \
derives and checks their Thiele-Small parameters, proposes volumes and tunings from alignment \
tables and plots the simulated response of every design. bextor-cli runs the same engine from a \
terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://bextor.example.org)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads the windowing-system plugins at run time, so no linked library names them: without
# them the program cannot open a window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
include(CPack)
