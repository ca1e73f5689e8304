# Installation: the program and its help file in one folder (the help is looked up beside the
# executable), a launcher on the PATH, the desktop entry, the icon and the AppStream metainfo.
set(QUILBRAN_INSTALL_DIR lib/quilbran)

install(TARGETS quilbran RUNTIME DESTINATION ${QUILBRAN_INSTALL_DIR})
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(CREATE_LINK ../${QUILBRAN_INSTALL_DIR}/quilbran \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/quilbran\" SYMBOLIC)
")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.example.quilbran.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.example.quilbran.metainfo.xml DESTINATION share/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.example.quilbran.svg DESTINATION share/icons/hicolor/scalable/apps)

# A Debian package (scripts/package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quilbran)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "L'équipe QUILBRAN")
set(CPACK_PACKAGE_CONTACT "L'équipe QUILBRAN <quilbran@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bleeding-risk scores for patients on oral anticoagulants")
set(CPACK_PACKAGE_DESCRIPTION "QUILBRAN computes five published bleeding-risk scores (HAS-BLED, HEMORR2HAGES,
Shireman, Ducrocq and Beyth), draws the score and the expected bleeding risk as two coloured bars and
prints a one-page A4 report. Its interface is in French.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.example.org/quilbran")
# The shared libraries the program links are found by dpkg-shlibdeps; what it loads at run time
# (the platform plugins, the French translations of Qt's standard texts, the fonts
# its layout is measured in) is declared here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libqt6svg6 brings the SVG image plug-in that draws a picture at a size the build did not render.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation, libqt6svg6")
set(CPACK_STRIP_FILES TRUE)
include(CPack)
