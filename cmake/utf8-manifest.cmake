# letterkiln_utf8_manifest(<target>): on Windows, embeds cmake/utf8.manifest in
# the program, so that its ANSI code page is UTF-8. The resource is compiled by
# windres here, so that no directory has to enable the RC language.
function(letterkiln_utf8_manifest target)
  if(NOT WIN32)
    return()
  endif()
  if(CMAKE_RC_COMPILER)
    set(windres ${CMAKE_RC_COMPILER})
  else()
    find_program(windres NAMES x86_64-w64-mingw32-windres windres REQUIRED)
  endif()
  set(object ${CMAKE_CURRENT_BINARY_DIR}/${target}-utf8-manifest.o)
  add_custom_command(OUTPUT ${object}
    COMMAND ${windres} -O coff -I ${PROJECT_SOURCE_DIR}/cmake -i ${PROJECT_SOURCE_DIR}/cmake/utf8.rc -o ${object}
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/utf8.rc ${PROJECT_SOURCE_DIR}/cmake/utf8.manifest
    VERBATIM)
  target_sources(${target} PRIVATE ${object})
endfunction()
