# Cross-builds for 64-bit Windows with Debian's mingw-w64 (posix threads, which
# std::thread and std::mutex need). The libraries come from
# scripts/windows-deps.sh, in LETTERKILN_WINDOWS_PREFIX; ctest runs the .exe
# tests under wine64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(LETTERKILN_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${LETTERKILN_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LETTERKILN_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${LETTERKILN_MINGW}-windres)
set(CMAKE_AR ${LETTERKILN_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${LETTERKILN_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT LETTERKILN_WINDOWS_PREFIX)
  if(DEFINED ENV{LETTERKILN_WINDOWS_PREFIX})
    set(LETTERKILN_WINDOWS_PREFIX $ENV{LETTERKILN_WINDOWS_PREFIX})
  elseif(DEFINED ENV{LETTERKILN_WINDOWS_CACHE})
    set(LETTERKILN_WINDOWS_PREFIX $ENV{LETTERKILN_WINDOWS_CACHE}/prefix)
  else()
    set(LETTERKILN_WINDOWS_PREFIX $ENV{HOME}/.cache/letterkiln-windows/prefix)
  endif()
endif()
# Try-compiles run in projects of their own: hand them the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LETTERKILN_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${LETTERKILN_MINGW} ${LETTERKILN_WINDOWS_PREFIX})
set(CMAKE_PREFIX_PATH ${LETTERKILN_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's build tools (moc, uic, rcc) are the Debian host Qt's of the same version.
if(NOT QT_HOST_PATH)
  set(QT_HOST_PATH /usr)
endif()
if(NOT QT_HOST_PATH_CMAKE_DIR)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()

# Debian keeps wine64 out of PATH, behind its wine script.
find_program(LETTERKILN_WINE64 wine64 PATHS /usr/lib/wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LETTERKILN_WINE64})

# pkg-config finds the cross-built libraries alone, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} ${LETTERKILN_WINDOWS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
