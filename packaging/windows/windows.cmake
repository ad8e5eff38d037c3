# The Windows build (cmake/mingw-w64.cmake, `make windows`). Windows looks for
# a program's DLLs in its own folder first, so everything the programs load
# stands beside them: in the build's bin/ (the tests run from there under
# Wine) and at the top of the zip and the installed folder. The list is
# explicit: the Qt DLLs and plugins the programs load, and mingw's runtime.
# It is checked against the programs' imports by tests/windows/.

# Test discovery runs the test programs, which needs Wine: at test time, not
# while building.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

function(lk_imported_file target out)
  foreach(property IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION_RELWITHDEBINFO IMPORTED_LOCATION)
    get_target_property(file ${target} ${property})
    if(file)
      set(${out} ${file} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no file for ${target}")
endfunction()

set(LETTERKILN_WINDOWS_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "mingw's ${dll} not found")
  endif()
  get_filename_component(file ${file} REALPATH)
  list(APPEND LETTERKILN_WINDOWS_DLLS ${file})
endforeach()
foreach(module Core Gui Widgets)
  lk_imported_file(Qt6::${module} file)
  list(APPEND LETTERKILN_WINDOWS_DLLS ${file})
endforeach()
# The window draws on the windows platform in the Vista style; the render
# helper needs no screen (offscreen, minimal).
set(LETTERKILN_WINDOWS_PLUGINS)
foreach(plugin QWindowsIntegrationPlugin QOffscreenIntegrationPlugin QMinimalIntegrationPlugin
               QWindowsVistaStylePlugin)
  lk_imported_file(Qt6::${plugin} file)
  list(APPEND LETTERKILN_WINDOWS_PLUGINS ${file})
endforeach()

# The build's own copies, made when configuring so that every program in bin/
# runs from the first build on (Qt Test's DLL only the tests need), stripped
# of their debugging sections; the packages take these copies.
set(bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
function(lk_runtime_copy file folder out)
  get_filename_component(name ${file} NAME)
  file(MAKE_DIRECTORY ${bin}/${folder})
  set(copy ${bin}/${folder}/${name})
  if(${file} IS_NEWER_THAN ${copy})
    execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${copy} ${file} COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(${out} ${copy} PARENT_SCOPE)
endfunction()
lk_imported_file(Qt6::Test qt_test_dll)
lk_runtime_copy(${qt_test_dll} . copy)
foreach(file ${LETTERKILN_WINDOWS_DLLS})
  lk_runtime_copy(${file} . copy)
  install(FILES ${copy} DESTINATION .)
endforeach()
foreach(file ${LETTERKILN_WINDOWS_PLUGINS})
  get_filename_component(kind ${file} DIRECTORY)
  get_filename_component(kind ${kind} NAME)
  lk_runtime_copy(${file} ${kind} copy)
  install(FILES ${copy} DESTINATION ${kind})
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/examples/sample.fon ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
endif()
# Qt's licence texts, as scripts/windows-deps.sh keeps them beside the DLLs.
set(qt_licences ${LETTERKILN_WINDOWS_PREFIX}/share/licenses/qtbase)
if(NOT EXISTS ${qt_licences}/LGPL-3.0-only.txt)
  message(FATAL_ERROR "Qt's licence texts are missing from ${qt_licences}: run scripts/windows-deps.sh")
endif()
install(DIRECTORY ${qt_licences}/ DESTINATION licenses/Qt)

# The zip and the installer: build-windows/letterkiln-<version>-win64.zip and
# letterkiln-<version>-win64-setup.exe (cpack-windows.cmake names the second).
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME letterkiln)
set(CPACK_PACKAGE_VENDOR "The Letterkiln developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converter between GTA bitmap fonts and editable pictures")
set(CPACK_PACKAGE_FILE_NAME letterkiln-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Letterkiln)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Letterkiln)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-windows.cmake)
set(CPACK_STRIP_FILES ON)
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
endif()

# A Start-menu entry for the window; the uninstaller comes with every NSIS
# installer.
set(CPACK_PACKAGE_EXECUTABLES letterkiln Letterkiln)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_PACKAGE_NAME Letterkiln)
set(CPACK_NSIS_DISPLAY_NAME "Letterkiln ${PROJECT_VERSION}")
set(CPACK_NSIS_INSTALLED_ICON_NAME letterkiln.exe)
set(CPACK_NSIS_UNINSTALL_NAME uninstall)
# Installed for the user alone, in %LOCALAPPDATA%\Programs as Windows keeps
# per-user programs, with no administrator rights: CMake's own installer
# script asks for them and installs for all users when it gets them, so the
# build uses a copy that asks for none and keeps to the current user.
set(CPACK_NSIS_INSTALL_ROOT "$LOCALAPPDATA\\\\Programs")
file(READ ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in nsis_template)
foreach(change
    "RequestExecutionLevel admin|RequestExecutionLevel user"
    "SetShellVarContext all|SetShellVarContext current"
    "StrCpy $INSTDIR \"$DOCUMENTS\\@CPACK_PACKAGE_INSTALL_DIRECTORY@\"|StrCpy $INSTDIR \"@CPACK_NSIS_INSTALL_ROOT@\\@CPACK_PACKAGE_INSTALL_DIRECTORY@\""
    # and the uninstaller takes the vendor's key away too once it is empty.
    "  DeleteRegKey /ifempty SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\"\n|  DeleteRegKey /ifempty SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\"\n  DeleteRegKey /ifempty SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@\"\n")
  string(FIND "${change}" "|" bar)
  string(SUBSTRING "${change}" 0 ${bar} from)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${change}" ${bar} -1 to)
  string(FIND "${nsis_template}" "${from}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "CMake's NSIS template has no '${from}'")
  endif()
  string(REPLACE "${from}" "${to}" nsis_template "${nsis_template}")
endforeach()
# The installer is a 64-bit program like the ones it installs (a 64-bit Wine
# runs it too).
string(REPLACE "RequestExecutionLevel user" "RequestExecutionLevel user\n  Target amd64-unicode" nsis_template "${nsis_template}")
file(WRITE ${CMAKE_BINARY_DIR}/nsis/NSIS.template.in "${nsis_template}")
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_BINARY_DIR}/nsis)

include(CPack)
