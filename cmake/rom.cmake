# What a folder of board/ can put into the ROM. The functions that make firmware files do nothing
# in the host build, so a folder's CMakeLists.txt is the same for both. Relative paths are the
# folder's own, and a file may be the output of a custom command of that folder.

set(QX_ROM ${PROJECT_SOURCE_DIR}/build/firmware.rom CACHE FILEPATH "The flash image to make")
set(QX_PLATFORM_CODE /usr/share/OVMF/OVMF_CODE_4M.fd CACHE FILEPATH "The platform's code")
set(QX_PLATFORM_VARS /usr/share/OVMF/OVMF_VARS_4M.fd CACHE FILEPATH "Its empty variable store")

set(QX_SETUP_FILE_GUID 5B1C7E52-93A4-4D0F-B6E1-7C20A8D4F351)
set(QX_FIRMWARE_FILES ${PROJECT_BINARY_DIR}/files)
file(MAKE_DIRECTORY ${QX_FIRMWARE_FILES})

# qx_board_library(<name> SOURCES <file>... [LIBRARIES <library>...])
#
# Makes qx_board_<name> in both builds. The tests of tests/host/board/ are linked with all of them.
function(qx_board_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_library(qx_board_${name} STATIC ${ARG_SOURCES})
  target_compile_options(qx_board_${name} PRIVATE -fno-exceptions -fno-rtti)
  target_link_libraries(qx_board_${name} PUBLIC qx_board ${ARG_LIBRARIES})
  target_link_libraries(qx_board_libraries INTERFACE qx_board_${name})
endfunction()

# qx_board_driver(<name> GUID <file guid> SOURCES <file>... [LIBRARIES <library>...] [HII <file>]
#                 [NEEDS <protocol guid>...] [AFTER_SETUP | IN_PLATFORM])
#
# A driver in our volume. It starts before QX Setup, or after it with AFTER_SETUP, but not until
# the protocols it NEEDS are installed. IN_PLATFORM puts it among the platform's own drivers.
function(qx_board_driver name)
  if(NOT QX_TARGET STREQUAL "firmware")
    return()
  endif()
  cmake_parse_arguments(ARG "AFTER_SETUP;IN_PLATFORM" "GUID;HII" "SOURCES;LIBRARIES;NEEDS" ${ARGN})
  set(place BEFORE_SETUP)
  if(ARG_AFTER_SETUP)
    set(place AFTER_SETUP)
  elseif(ARG_IN_PLATFORM)
    set(place IN_PLATFORM)
  endif()
  set(resource)
  if(ARG_HII)
    set(resource HII ${ARG_HII})
  endif()
  qx_add_image(${name} SOURCES ${ARG_SOURCES} LIBRARIES ${ARG_LIBRARIES} qx_board_hardware
               ${resource})
  set(image ${QX_IMAGES}/${name}.efi)
  _qx_firmware_file(${name} ${ARG_GUID} ${place} OPTIONS --image ${image} --needs ${ARG_NEEDS}
                    DEPENDS ${image} ${name}_image)
endfunction()

# qx_board_file(<name> GUID <file guid> {RAW_SECTION <file> | CONTENTS <file> |
#                                        SUBTYPE <guid> FREEFORM_SECTION <file>})
#
# Data in our volume: a freeform file with one section, or with CONTENTS a raw file.
function(qx_board_file name)
  if(NOT QX_TARGET STREQUAL "firmware")
    return()
  endif()
  cmake_parse_arguments(ARG "" "GUID;RAW_SECTION;CONTENTS;SUBTYPE;FREEFORM_SECTION" "" ${ARGN})
  set(file ${ARG_RAW_SECTION} ${ARG_CONTENTS} ${ARG_FREEFORM_SECTION})
  cmake_path(ABSOLUTE_PATH file)
  if(ARG_RAW_SECTION)
    set(options --raw)
  elseif(ARG_CONTENTS)
    set(options --contents)
  else()
    set(options --freeform ${ARG_SUBTYPE})
  endif()
  _qx_firmware_file(${name} ${ARG_GUID} DATA OPTIONS ${options} ${file} DEPENDS ${file})
endfunction()

# qx_setup_section(<name> SUBTYPE <guid> FILE <file>)
#
# A freeform section in the firmware file of QX Setup itself.
function(qx_setup_section name)
  if(NOT QX_TARGET STREQUAL "firmware")
    return()
  endif()
  cmake_parse_arguments(ARG "" "SUBTYPE;FILE" "" ${ARGN})
  cmake_path(ABSOLUTE_PATH ARG_FILE)
  add_custom_target(${name}_section DEPENDS ${ARG_FILE})
  set_property(GLOBAL APPEND PROPERTY QX_SETUP_OPTIONS --freeform ${ARG_SUBTYPE} ${ARG_FILE})
  set_property(GLOBAL APPEND PROPERTY QX_SETUP_INPUTS ${ARG_FILE} ${name}_section)
endfunction()

# Makes the target `rom` from everything that was declared before.
function(qx_add_rom)
  get_property(options GLOBAL PROPERTY QX_SETUP_OPTIONS)
  get_property(inputs GLOBAL PROPERTY QX_SETUP_INPUTS)
  set(image ${QX_IMAGES}/qx_setup.efi)
  _qx_firmware_file(qx_setup ${QX_SETUP_FILE_GUID} SETUP OPTIONS --image ${image} ${options}
                    DEPENDS ${image} qx_setup_image ${inputs})

  # Packing the platform takes seconds, so it is a step of its own that few changes repeat.
  set(platform ${PROJECT_BINARY_DIR}/platform.fd)
  _qx_list_files(files targets IN_PLATFORM)
  add_custom_command(
    OUTPUT ${platform}
    COMMAND ${QX_RUN_TOOL} tools.platform_firmware --output ${platform} --code ${QX_PLATFORM_CODE}
            ${files}
    DEPENDS ${QX_PLATFORM_CODE} ${files} ${targets}
            ${PROJECT_SOURCE_DIR}/tools/platform_firmware.py
    COMMENT "Repacking the platform" VERBATIM)

  # Drivers whose needs are met start in the order of their files.
  _qx_list_files(files targets BEFORE_SETUP SETUP AFTER_SETUP DATA)
  add_custom_command(
    OUTPUT ${QX_ROM}
    COMMAND ${QX_RUN_TOOL} tools.rom --output ${QX_ROM} --variables ${QX_PLATFORM_VARS}
            --platform ${platform} ${files}
    DEPENDS ${QX_PLATFORM_VARS} ${platform} ${files} ${targets} ${PROJECT_SOURCE_DIR}/tools/rom.py
            ${PROJECT_SOURCE_DIR}/tools/variable_store.py
    COMMENT "Making ${QX_ROM}" VERBATIM)
  add_custom_target(rom ALL DEPENDS ${QX_ROM})
endfunction()

function(_qx_firmware_file name guid place)
  cmake_parse_arguments(ARG "" "" "OPTIONS;DEPENDS" ${ARGN})
  set(output ${QX_FIRMWARE_FILES}/${name}.ffs)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${QX_RUN_TOOL} tools.firmware_file --output ${output} --guid ${guid} --name ${name}
            ${ARG_OPTIONS}
    DEPENDS ${ARG_DEPENDS} ${PROJECT_SOURCE_DIR}/tools/firmware_file.py
            ${PROJECT_SOURCE_DIR}/tools/firmware_volume.py
    COMMENT "Making the firmware file ${name}" VERBATIM)
  add_custom_target(${name}_file DEPENDS ${output})
  set_property(GLOBAL APPEND PROPERTY QX_FILES_${place} ${name})
endfunction()

# The paths and the targets of the files in the given places, in that order.
function(_qx_list_files files_variable targets_variable)
  set(files)
  set(targets)
  foreach(place IN LISTS ARGN)
    get_property(names GLOBAL PROPERTY QX_FILES_${place})
    foreach(name IN LISTS names)
      list(APPEND files ${QX_FIRMWARE_FILES}/${name}.ffs)
      list(APPEND targets ${name}_file)
    endforeach()
  endforeach()
  set(${files_variable} ${files} PARENT_SCOPE)
  set(${targets_variable} ${targets} PARENT_SCOPE)
endfunction()
