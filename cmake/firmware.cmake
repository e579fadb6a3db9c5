# The firmware build: freestanding code, linked as ELF and turned into PE32+ images.

# The flags that keep code fit for firmware come from tools/libraries, which needs them too.
add_compile_options(${QX_FIRMWARE_FLAGS} "$<$<COMPILE_LANGUAGE:CXX>:${QX_FIRMWARE_CXX_FLAGS}>" -g1
                    -fno-asynchronous-unwind-tables -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)

# Each <name>.efi has its <name>.elf beside it, with the symbols, at the same relative addresses.
set(QX_IMAGES ${PROJECT_BINARY_DIR}/images)

set(freestanding ${PROJECT_SOURCE_DIR}/runtime/freestanding)
file(GLOB freestanding_sources CONFIGURE_DEPENDS ${freestanding}/*.cpp)
add_library(qx_freestanding OBJECT ${freestanding_sources})
target_link_libraries(qx_freestanding PUBLIC qx_runtime)
# Left alone, the compiler would recognise these functions' bodies and make them call themselves.
target_compile_options(qx_freestanding PRIVATE -fno-builtin -fno-tree-loop-distribute-patterns
                                               -fno-tree-vectorize)

# qx_add_image(<name> [APPLICATION] [SOURCES <file>...] [LIBRARIES <library>...]
#              [HII <package list file>] [LIMIT_KIB <size>])
#
# Makes the target <name>_image, which builds ${QX_IMAGES}/<name>.efi: a boot-service driver or an
# application whose code defines qx::ImageMain.
function(qx_add_image name)
  cmake_parse_arguments(IMAGE "APPLICATION" "HII;LIMIT_KIB" "SOURCES;LIBRARIES" ${ARGN})
  set(script ${PROJECT_SOURCE_DIR}/runtime/freestanding/image.ld)

  add_executable(${name}_elf ${IMAGE_SOURCES} $<TARGET_OBJECTS:qx_freestanding>)
  set_target_properties(${name}_elf PROPERTIES OUTPUT_NAME ${name}.elf LINKER_LANGUAGE CXX
                        RUNTIME_OUTPUT_DIRECTORY ${QX_IMAGES} LINK_DEPENDS ${script})
  target_link_libraries(${name}_elf PRIVATE ${IMAGE_LIBRARIES} qx_runtime lib::musl gcc)
  target_link_options(${name}_elf PRIVATE -fuse-ld=lld -static-pie -nostdlib -T ${script}
                      LINKER:--gc-sections,--build-id=none,-z,norelro)

  set(options)
  if(IMAGE_APPLICATION)
    list(APPEND options --application)
  endif()
  if(IMAGE_HII)
    list(APPEND options --hii ${IMAGE_HII})
  endif()
  if(IMAGE_LIMIT_KIB)
    list(APPEND options --limit ${IMAGE_LIMIT_KIB})
  endif()
  add_custom_command(
    OUTPUT ${QX_IMAGES}/${name}.efi
    COMMAND ${QX_RUN_TOOL} tools.check_image $<TARGET_FILE:${name}_elf>
    COMMAND ${QX_RUN_TOOL} tools.pe_image $<TARGET_FILE:${name}_elf> ${QX_IMAGES}/${name}.efi
            ${options}
    DEPENDS ${name}_elf ${IMAGE_HII} ${PROJECT_SOURCE_DIR}/tools/check_image.py
            ${PROJECT_SOURCE_DIR}/tools/pe_image.py
    COMMENT "Making ${name}.efi"
    VERBATIM)
  add_custom_target(${name}_image ALL DEPENDS ${QX_IMAGES}/${name}.efi)
endfunction()
