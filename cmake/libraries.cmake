# The third-party libraries as the targets lib::skia, lib::freetype, lib::png, lib::zlib,
# lib::bearssl, lib::lzma and (for the firmware only) lib::musl. tools/libraries builds them once,
# into a cache that every checkout and every preset shares.

function(qx_import_library name directory)
  cmake_parse_arguments(LIBRARY "" "" "DEFINES;USES" ${ARGN})
  list(TRANSFORM LIBRARY_USES PREPEND lib::)
  add_library(lib::${name} STATIC IMPORTED GLOBAL)
  set_target_properties(lib::${name} PROPERTIES IMPORTED_LOCATION ${directory}/lib${name}.a)
  target_include_directories(lib::${name} SYSTEM INTERFACE ${directory}/include)
  target_compile_definitions(lib::${name} INTERFACE ${LIBRARY_DEFINES})
  target_link_libraries(lib::${name} INTERFACE ${LIBRARY_USES})
  # Emptying the cache makes the next build configure again, which fills it.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${directory}/lib${name}.a)
endfunction()

file(GLOB recipe_files ${PROJECT_SOURCE_DIR}/tools/libraries/*.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${recipe_files})

set(description ${PROJECT_BINARY_DIR}/imported_libraries.cmake)
execute_process(COMMAND ${QX_RUN_TOOL} tools.libraries --cmake ${description}
                COMMAND_ERROR_IS_FATAL ANY)
include(${description})

# Skia calls back into runtime/skia/.
target_link_libraries(lib::skia INTERFACE qx_skia_port)
# Skia refers to services that we never use and do not supply, from functions that nothing calls.
target_link_options(lib::skia INTERFACE LINKER:--gc-sections)
