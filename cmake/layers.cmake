# qx_add_layer(<name> FOLDER <folder> [EXCEPT <subfolder>...] [USES <layer>...]
#              [LIBRARIES <third-party library>...])
#
# Makes the library qx_<name> from every source file in the folder. Includes are written from the
# repository's root, but the root itself is on no include path: each layer exports a directory that
# holds nothing but a link to its own folder, so including from a layer that is not among USES
# fails to compile.
function(qx_add_layer name)
  cmake_parse_arguments(LAYER "" "FOLDER" "EXCEPT;USES;LIBRARIES" ${ARGN})
  set(folder ${PROJECT_SOURCE_DIR}/${LAYER_FOLDER})

  set(view ${PROJECT_BINARY_DIR}/layers/${name})
  cmake_path(GET LAYER_FOLDER PARENT_PATH parent)
  file(MAKE_DIRECTORY ${view}/${parent})
  file(CREATE_LINK ${folder} ${view}/${LAYER_FOLDER} SYMBOLIC)

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*.cpp)
  foreach(subfolder IN LISTS LAYER_EXCEPT)
    list(FILTER sources EXCLUDE REGEX "^${subfolder}/")
  endforeach()
  list(TRANSFORM sources PREPEND ${folder}/)
  list(TRANSFORM LAYER_USES PREPEND qx_)
  list(TRANSFORM LAYER_LIBRARIES PREPEND lib::)

  if(sources)
    add_library(qx_${name} STATIC ${sources})
    target_compile_options(qx_${name} PRIVATE -fno-exceptions -fno-rtti)
    set(scope PUBLIC)
  else()
    add_library(qx_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(qx_${name} ${scope} ${view})
  target_link_libraries(qx_${name} ${scope} ${LAYER_USES} ${LAYER_LIBRARIES})
endfunction()
