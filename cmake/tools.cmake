# QX_RUN_TOOL runs a module of tools/: COMMAND ${QX_RUN_TOOL} tools.<module> <arguments>.
# Debian's Python packages belong to Debian's own interpreter, which need not be the first on PATH.
find_program(QX_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(QX_RUN_TOOL ${CMAKE_COMMAND} -E env PYTHONPATH=${PROJECT_SOURCE_DIR} ${QX_PYTHON} -m)

# Generated headers go below this directory, in a folder for each target that exports some.
set(QX_GENERATED ${PROJECT_BINARY_DIR}/generated)

# The step that every gettext template and its translations pass before they go into an image; it
# reads the font tables, so it runs again when they change.
set(QX_TRANSLATION_CHECKER ${PROJECT_SOURCE_DIR}/tools/check_translations.py
                           ${PROJECT_SOURCE_DIR}/tools/fonts.py)
