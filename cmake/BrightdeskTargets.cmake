# Helpers that give every target of the project the same flags and test wiring.
include(GoogleTest)

set(BD_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wformat=2
    -Werror=format-security -Wimplicit-fallthrough)
if(BD_WERROR)
  list(APPEND BD_WARNINGS -Werror)
endif()
# RapidJSON 1.1's member iterators compare through non-const operators, which
# clang in C++20 calls ambiguous at every FindMember() == MemberEnd().
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  list(APPEND BD_WARNINGS -Wno-ambiguous-reversed-operator)
endif()

if(BD_SANITIZE)
  add_compile_options(-fsanitize=${BD_SANITIZE} -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${BD_SANITIZE})
endif()

# What lives in the program folder finds its libraries beside itself
# ($ORIGIN), so the folder works wherever it is copied as a whole.
function(bd_program_folder_rpath target)
  set_target_properties(${target} PROPERTIES BUILD_RPATH_USE_ORIGIN ON)
endfunction()

# Flags for one of our own targets.
function(bd_target_defaults target)
  target_compile_options(${target} PRIVATE ${BD_WARNINGS})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# A shared object of ours binds the calls of its own functions inside itself
# (fewer look-ups when it loads), and resolves everything it uses at link time,
# so a missing library shows in the build, not when the program loads it. (The
# sanitizers' runtimes live in the executables, so not with them.)
function(bd_shared_object_defaults target)
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
  if(NOT BD_SANITIZE)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# bd_library(<name> [QT] [CORE] SOURCES ... [LIBS ...])
# QT switches on moc/rcc for targets that use Qt's meta-objects and resources.
# CORE is for the libraries that the program and its web module both use: they
# are built into one shared library, BrightdeskCore, in the program folder, so
# each process-wide object exists once and the program loads one file for
# them. <name> then stands for that library together with <name>'s own usage
# requirements; no target links the parts themselves.
function(bd_library name)
  cmake_parse_arguments(ARG "QT;CORE" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_CORE)
    bd_core_part(${name} "${ARG_QT}" "${ARG_SOURCES}" "${ARG_LIBS}")
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  bd_target_defaults(${name})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  endif()
endfunction()

# One part of BrightdeskCore: its objects, and <name> for its users.
function(bd_core_part name qt sources libs)
  if(NOT TARGET BrightdeskCore)
    add_library(BrightdeskCore SHARED)
    bd_target_defaults(BrightdeskCore)
    bd_shared_object_defaults(BrightdeskCore)
    bd_program_folder_rpath(BrightdeskCore)
  endif()
  set(parts)
  foreach(lib IN LISTS libs)
    # Another part of the core: its objects are in already.
    if(TARGET ${lib}_objects)
      list(APPEND parts ${lib}_objects)
    else()
      list(APPEND parts ${lib})
    endif()
  endforeach()
  add_library(${name}_objects OBJECT ${sources})
  bd_target_defaults(${name}_objects)
  target_link_libraries(${name}_objects PUBLIC ${parts})
  if(qt)
    set_target_properties(${name}_objects PROPERTIES AUTOMOC ON AUTORCC ON)
  endif()
  target_link_libraries(BrightdeskCore PRIVATE ${name}_objects)
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE BrightdeskCore ${name}_objects)
endfunction()

# bd_executable(<name> [QT] SOURCES ... [LIBS ...])
function(bd_executable name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  bd_program_folder_rpath(${name})
  bd_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  endif()
endfunction()

# bd_test(<name> LABEL unit|net|gui|web [MAIN plain|qt|web] SOURCES ... [LIBS ...])
# Each GoogleTest case becomes its own CTest test carrying the label.
function(bd_test name)
  cmake_parse_arguments(ARG "" "LABEL;MAIN;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_LABEL)
    message(FATAL_ERROR "bd_test(${name}) needs a LABEL")
  endif()
  if(NOT ARG_MAIN)
    set(ARG_MAIN plain)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  bd_target_defaults(${name})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests AUTOMOC ON AUTORCC ON)
  target_link_libraries(${name} PRIVATE bd_test_main_${ARG_MAIN} ${ARG_LIBS})
  # The test mains set BD_SOURCE_DIR, BD_BINARY_DIR, a private temporary folder
  # and, for Qt suites, the offscreen platform: a list-valued ENVIRONMENT does
  # not survive the discovery script in one piece.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT})
endfunction()
