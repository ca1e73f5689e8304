# The help file quilbran.chm, compiled from the French sources in help/ with chmcmd and placed beside
# the executable, in the build folder and in the installed tree.
find_program(CHMCMD_EXECUTABLE chmcmd REQUIRED)
# The contents and index are written in UTF-8 with plain letters; the compiler copies their names into
# the file as they are, and readers take them in the code page the file declares (French, 1252).
find_program(ICONV_EXECUTABLE iconv REQUIRED)

file(GLOB QUILBRAN_HELP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/help/*)
set(QUILBRAN_HELP_STAGE ${CMAKE_BINARY_DIR}/help-stage)
set(QUILBRAN_HELP_FILE ${CMAKE_BINARY_DIR}/quilbran.chm)
# The test programs look for the help file beside themselves, as the program does.
set(QUILBRAN_HELP_TEST_FILE ${CMAKE_BINARY_DIR}/tests/quilbran.chm)

# chmcmd writes its output in the current directory: compile a copy of the sources in a folder of
# its own, so the source tree stays clean.
add_custom_command(
  OUTPUT ${QUILBRAN_HELP_FILE} ${QUILBRAN_HELP_TEST_FILE}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${QUILBRAN_HELP_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/help ${QUILBRAN_HELP_STAGE}
  COMMAND ${ICONV_EXECUTABLE} -f UTF-8 -t WINDOWS-1252 -o ${QUILBRAN_HELP_STAGE}/quilbran.hhc
          ${CMAKE_SOURCE_DIR}/help/quilbran.hhc
  COMMAND ${ICONV_EXECUTABLE} -f UTF-8 -t WINDOWS-1252 -o ${QUILBRAN_HELP_STAGE}/quilbran.hhk
          ${CMAKE_SOURCE_DIR}/help/quilbran.hhk
  COMMAND ${CMAKE_COMMAND} -E chdir ${QUILBRAN_HELP_STAGE} ${CHMCMD_EXECUTABLE} --verbosity 1 quilbran.hhp
  COMMAND ${CMAKE_COMMAND} -E copy ${QUILBRAN_HELP_STAGE}/quilbran.chm ${QUILBRAN_HELP_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tests
  COMMAND ${CMAKE_COMMAND} -E copy ${QUILBRAN_HELP_STAGE}/quilbran.chm ${QUILBRAN_HELP_TEST_FILE}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${QUILBRAN_HELP_SOURCES}
  COMMENT "Compiling the help file quilbran.chm"
  VERBATIM)
# The digest of the compiled file, compiled into the help component.
set(QUILBRAN_HELP_DIGEST_DIR ${CMAKE_BINARY_DIR}/generated)
set(QUILBRAN_HELP_DIGEST_HEADER ${QUILBRAN_HELP_DIGEST_DIR}/helpdigest.h)
add_custom_command(
  OUTPUT ${QUILBRAN_HELP_DIGEST_HEADER}
  COMMAND ${CMAKE_COMMAND} -DHELP_FILE=${QUILBRAN_HELP_FILE} -DOUTPUT=${QUILBRAN_HELP_DIGEST_HEADER}
          -P ${CMAKE_SOURCE_DIR}/cmake/helpdigest.cmake
  DEPENDS ${QUILBRAN_HELP_FILE} ${CMAKE_SOURCE_DIR}/cmake/helpdigest.cmake
  COMMENT "Recording the help file's digest"
  VERBATIM)
# Damaged and foreign variants of the compiled file, for the tests of the reader and the viewer.
find_program(PYTHON3_EXECUTABLE python3 REQUIRED)
set(QUILBRAN_HELP_FIXTURE_DIR ${CMAKE_BINARY_DIR}/tests/chm-fixtures)
add_custom_command(
  OUTPUT ${QUILBRAN_HELP_FIXTURE_DIR}/variants.txt
  COMMAND ${PYTHON3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/fixtures/craft_chm.py ${QUILBRAN_HELP_FILE}
          ${QUILBRAN_HELP_FIXTURE_DIR}
  DEPENDS ${QUILBRAN_HELP_FILE} ${CMAKE_SOURCE_DIR}/tests/fixtures/craft_chm.py
  COMMENT "Crafting damaged help files"
  VERBATIM)

# One target owns every command that reads or writes the compiled file, so that no two targets build
# it at once; the others wait for that target instead of naming its files.
add_custom_target(quilbran_help ALL DEPENDS ${QUILBRAN_HELP_FILE} ${QUILBRAN_HELP_TEST_FILE}
                  ${QUILBRAN_HELP_DIGEST_HEADER} ${QUILBRAN_HELP_FIXTURE_DIR}/variants.txt)
add_dependencies(quilbran quilbran_help)
target_include_directories(quilbran_ui_info PRIVATE ${QUILBRAN_HELP_DIGEST_DIR})
add_dependencies(quilbran_ui_info quilbran_help)

# Installed beside the executable, where F1 looks for it. When the project's install rules have
# placed the program already, the help file follows it there.
# Installed beside the program (cmake/install.cmake says where).
install(FILES ${QUILBRAN_HELP_FILE} DESTINATION ${QUILBRAN_INSTALL_DIR})

# The help tests need the compiled file and its path; their targets exist once tests/ is read.
function(quilbran_help_link_tests)
  if(NOT BUILD_TESTING OR NOT TARGET quilbran_help OR NOT EXISTS ${CMAKE_SOURCE_DIR}/tests)
    return()
  endif()
  get_property(test_targets DIRECTORY ${CMAKE_SOURCE_DIR}/tests PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS test_targets)
    if(target MATCHES "^tst_help")
      add_dependencies(${target} quilbran_help)
      target_compile_definitions(${target} PRIVATE
        QUILBRAN_HELP_FIXTURE_DIR="${QUILBRAN_HELP_FIXTURE_DIR}"
        QUILBRAN_HELP_SOURCE_DIR="${CMAKE_SOURCE_DIR}/help"
        QUILBRAN_HELP_BUILD_FILE="${QUILBRAN_HELP_FILE}")
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quilbran_help_link_tests)
