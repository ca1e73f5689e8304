# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (POSIX threads, for std::thread and
# std::mutex). The Windows Qt and chmlib come from scripts/windows-toolchain, whose prefix is passed
# as QUILBRAN_WINDOWS_PREFIX (or found in the environment variable of the same name).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUILBRAN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUILBRAN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUILBRAN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUILBRAN_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${QUILBRAN_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${QUILBRAN_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT QUILBRAN_WINDOWS_PREFIX AND DEFINED ENV{QUILBRAN_WINDOWS_PREFIX})
  set(QUILBRAN_WINDOWS_PREFIX $ENV{QUILBRAN_WINDOWS_PREFIX})
endif()
# try_compile projects see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUILBRAN_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${QUILBRAN_MINGW_TRIPLET})
if(QUILBRAN_WINDOWS_PREFIX)
  # Qt, and chmlib in a folder of its own inside it.
  list(APPEND CMAKE_FIND_ROOT_PATH ${QUILBRAN_WINDOWS_PREFIX} ${QUILBRAN_WINDOWS_PREFIX}/chmlib/current)
  list(APPEND CMAKE_PREFIX_PATH ${QUILBRAN_WINDOWS_PREFIX})
endif()
# Programs run on this machine (moc, rcc, the artwork renderer); libraries and headers are Windows'.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The native Qt supplies the host tools (moc, rcc, uic).
if(NOT QT_HOST_PATH)
  set(QT_HOST_PATH /usr CACHE PATH "")
endif()
if(NOT QT_HOST_PATH_CMAKE_DIR)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
endif()

# No Linux host library may leak into the Windows build through pkg-config.
set(ENV{PKG_CONFIG_LIBDIR} "")
set(ENV{PKG_CONFIG_PATH} "")
