# Turns board/settings.cmake into "build_settings.h" for the code (namespace qx::settings) and into
# QX_<NAME> variables for the build. Any setting can be overridden with -DQX_<NAME>=<value>.

# qx_setting(<NAME> <TEXT|ASCII|NUMBER|SWITCH> <default> <description>)
function(qx_setting name kind default description)
  if(NOT DEFINED QX_${name})
    set(QX_${name} "${default}")
    set(QX_${name} "${default}" PARENT_SCOPE)
  endif()
  set(value "${QX_${name}}")

  set(constant k)
  string(REPLACE "_" ";" words ${name})
  foreach(word IN LISTS words)
    string(SUBSTRING ${word} 0 1 initial)
    string(SUBSTRING ${word} 1 -1 rest)
    string(TOLOWER "${rest}" rest)
    string(APPEND constant ${initial}${rest})
  endforeach()

  if(kind STREQUAL "TEXT")
    set(definition "char16_t ${constant}[] = u\"${value}\"")
  elseif(kind STREQUAL "ASCII")
    set(definition "char ${constant}[] = \"${value}\"")
  elseif(kind STREQUAL "NUMBER")
    set(definition "auto ${constant} = ${value}u")
  elseif(value)
    set(definition "bool ${constant} = true")
  else()
    set(definition "bool ${constant} = false")
  endif()
  set_property(GLOBAL APPEND_STRING PROPERTY QX_SETTINGS
               "// ${description}\ninline constexpr ${definition};\n")
endfunction()

include(${PROJECT_SOURCE_DIR}/board/settings.cmake)

get_property(definitions GLOBAL PROPERTY QX_SETTINGS)
file(CONFIGURE OUTPUT ${QX_GENERATED}/settings/build_settings.h @ONLY CONTENT
     "#pragma once\n\nnamespace qx::settings {\n@definitions@}  // namespace qx::settings\n")
add_library(qx_settings INTERFACE)
target_include_directories(qx_settings INTERFACE ${QX_GENERATED}/settings)
