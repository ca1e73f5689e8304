# The Windows program (cross-built with cmake/windows-toolchain.cmake): no console window, the icon
# and version information in the file's properties, and an installation folder that runs as it is
# (the installer and the portable zip are made from it by scripts/windows-package).
set(QUILBRAN_PUBLISHER "L'équipe QUILBRAN")
set(QUILBRAN_INSTALL_DIR .)

enable_language(RC)
set_target_properties(quilbran PROPERTIES WIN32_EXECUTABLE ON)

set(QUILBRAN_ICON_FILE ${CMAKE_BINARY_DIR}/quilbran.ico)
add_custom_command(OUTPUT ${QUILBRAN_ICON_FILE}
  COMMAND quilbran_svg2ico ${CMAKE_SOURCE_DIR}/packaging/org.example.quilbran.svg ${QUILBRAN_ICON_FILE}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/org.example.quilbran.svg
  COMMENT "Rendering the Windows icon")
# The resource compiler reads its script in the ANSI code page unless told: it is UTF-8.
set(QUILBRAN_MANIFEST_FILE ${CMAKE_BINARY_DIR}/quilbran.manifest)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/quilbran.manifest ${QUILBRAN_MANIFEST_FILE} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/quilbran.rc.in ${CMAKE_BINARY_DIR}/quilbran.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/quilbran.rc PROPERTIES OBJECT_DEPENDS ${QUILBRAN_ICON_FILE})
target_sources(quilbran PRIVATE ${CMAKE_BINARY_DIR}/quilbran.rc)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")

# The folder the program runs from: the program, its help, Qt's libraries and the plug-ins it
# loads (the Windows platform, the Windows style), Qt's French texts, the compiler's runtime.
install(TARGETS quilbran RUNTIME DESTINATION .)
install(FILES ${QUILBRAN_ICON_FILE} DESTINATION .)
get_filename_component(QUILBRAN_QT_PREFIX ${Qt6_DIR}/../../.. ABSOLUTE)
foreach(module Core Gui Widgets PrintSupport)
  install(FILES ${QUILBRAN_QT_PREFIX}/bin/Qt6${module}.dll DESTINATION .)
endforeach()
file(GLOB QUILBRAN_RUNTIME_DLLS ${QUILBRAN_QT_PREFIX}/bin/lib*.dll)
install(FILES ${QUILBRAN_RUNTIME_DLLS} DESTINATION .)
install(FILES ${QUILBRAN_QT_PREFIX}/plugins/platforms/qwindows.dll DESTINATION plugins/platforms)
install(FILES ${QUILBRAN_QT_PREFIX}/plugins/styles/qwindowsvistastyle.dll DESTINATION plugins/styles)
install(FILES ${QUILBRAN_QT_PREFIX}/translations/qtbase_fr.qm DESTINATION translations)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/windows/qt.conf DESTINATION .)
