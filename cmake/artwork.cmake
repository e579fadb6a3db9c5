# The fonts and pictures. The target `artwork` makes the files below QX_ARTWORK for the ROM and the
# host tests; qx_artwork gives the toolkit its built-in font and "toolkit/picture_ids.h".
set(QX_ARTWORK ${PROJECT_BINARY_DIR}/artwork)
set(manifest ${PROJECT_SOURCE_DIR}/board/pictures/pictures.txt)

foreach(font built_in main han hangul)
  add_custom_command(
    OUTPUT ${QX_ARTWORK}/${font}.ttf
    COMMAND ${QX_RUN_TOOL} tools.fonts ${font} ${QX_ARTWORK}/${font}.ttf
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/fonts.py
    COMMENT "Cutting the font ${font}.ttf" VERBATIM)
endforeach()

file(GLOB drawings CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/board/pictures/art/*.svg)
add_custom_command(
  OUTPUT ${QX_ARTWORK}/pictures.bin
  COMMAND ${QX_RUN_TOOL} tools.pictures package ${manifest} ${QX_ARTWORK}/pictures.bin
  DEPENDS ${manifest} ${drawings} ${PROJECT_SOURCE_DIR}/tools/pictures.py
  COMMENT "Rendering the pictures" VERBATIM)

add_custom_target(artwork DEPENDS ${QX_ARTWORK}/main.ttf ${QX_ARTWORK}/han.ttf
                                  ${QX_ARTWORK}/hangul.ttf ${QX_ARTWORK}/pictures.bin)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
execute_process(COMMAND ${QX_RUN_TOOL} tools.pictures header ${manifest}
                        ${QX_GENERATED}/artwork/toolkit/picture_ids.h COMMAND_ERROR_IS_FATAL ANY)

set(font_source ${QX_GENERATED}/artwork/built_in_font.s)
file(CONFIGURE OUTPUT ${font_source} @ONLY CONTENT [[
.section .note.GNU-stack, "", %progbits
.section .rodata
.globl kBuiltInFontStart, kBuiltInFontEnd
kBuiltInFontStart:
.incbin "@QX_ARTWORK@/built_in.ttf"
kBuiltInFontEnd:
]])
set_source_files_properties(${font_source} PROPERTIES OBJECT_DEPENDS ${QX_ARTWORK}/built_in.ttf)
add_library(qx_artwork STATIC ${font_source})
set_target_properties(qx_artwork PROPERTIES COMPILE_OPTIONS "")
target_include_directories(qx_artwork INTERFACE ${QX_GENERATED}/artwork)
