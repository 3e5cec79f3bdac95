# bd_screenshot(<name> SOURCES ... [LIBS ...])
#
# A program that shows one window with sample content and saves a picture of
# it to the path given as its argument; `scripts/screenshot <name>` runs it
# under Xvfb. Built into <build>/screenshots/screenshot-<name>.
function(bd_screenshot name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  set(target screenshot-${name})
  add_executable(${target} ${ARG_SOURCES})
  bd_target_defaults(${target})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/screenshots AUTOMOC ON AUTORCC ON)
endfunction()
