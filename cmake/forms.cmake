# qx_add_forms(<name> <description> [ENGLISH_ONLY])
#
# Compiles a YAML description (see docs/forms.md) into the library qx_<name>. Whoever links it can
# include "<name>.h" and finds everything in qx::<name>::kForms. The setup-data blob is also the
# file ${QX_GENERATED}/<name>/<name>.blob, and <name>.pot beside it is the translators' template.
#
# The <language>.po files beside the description must translate every text, so a package that
# has none, or has lost one, fails the build. ENGLISH_ONLY is for a package that never ships, such
# as a test's: it is checked only when it has translations.
function(qx_add_forms name description)
  cmake_parse_arguments(PARSE_ARGV 2 forms "ENGLISH_ONLY" "" "")
  cmake_path(ABSOLUTE_PATH description)
  cmake_path(GET description PARENT_PATH folder)
  file(GLOB translations CONFIGURE_DEPENDS ${folder}/*.po)
  file(GLOB compiler CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/forms/*.py)
  set(stem ${QX_GENERATED}/${name}/${name})
  set(check_translations)
  if(translations OR NOT forms_ENGLISH_ONLY)
    set(check_translations COMMAND ${QX_RUN_TOOL} tools.check_translations --missing-is-error ${stem}.pot ${folder})
  endif()
  add_custom_command(
    OUTPUT ${stem}.cpp ${stem}.h ${stem}.blob ${stem}.pot
    COMMAND ${QX_RUN_TOOL} tools.forms ${description} --name ${name} --output ${QX_GENERATED}/${name}
    ${check_translations}
    # The folder too: a .po file that is deleted changes it, and no longer shows among the others.
    DEPENDS ${description} ${folder} ${translations} ${compiler} ${PROJECT_SOURCE_DIR}/tools/hii_strings.py
            ${QX_TRANSLATION_CHECKER}
    DEPFILE ${stem}.d
    COMMENT "Compiling the forms ${name}" VERBATIM)
  add_library(qx_${name} STATIC ${stem}.cpp ${stem}.h)
  target_include_directories(qx_${name} PUBLIC ${QX_GENERATED}/${name})
  target_link_libraries(qx_${name} PUBLIC qx_runtime)
endfunction()
