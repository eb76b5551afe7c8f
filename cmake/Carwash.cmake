# Build helpers shared by every folder. Each module is a library built from the sources in its
# own folder, so a new file needs no CMake edit. Static by default (component types are
# registered by explicit calls, so nothing depends on a module's static objects): a program
# loads a handful of system libraries, and a browser build links the same way.
option(CARWASH_SHARED_MODULES "Build each module as a shared library" OFF)
if(CARWASH_SHARED_MODULES)
  set(CARWASH_LIBRARY_KIND SHARED)
else()
  set(CARWASH_LIBRARY_KIND STATIC)
endif()

set(CARWASH_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(EMSCRIPTEN)
  # The web compiler warns that its standard library's coroutines are the experimental ones.
  list(APPEND CARWASH_WARNINGS -Wno-deprecated-experimental-coroutine)
endif()
if(CARWASH_WERROR)
  list(APPEND CARWASH_WARNINGS -Werror)
endif()

if(EMSCRIPTEN)
  # emscripten turns catching off by default, and our code throws and catches (JSON parsing,
  # bad data): every object and the link keep exceptions working. The browser's own exception
  # instructions, not emscripten's emulation through JavaScript (which wraps every call that may
  # throw in a call out to the page and back): a smaller wasm and no such detour per call. The
  # web libraries are compiled the same way (web/deps.sh).
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions)
endif()

if(CARWASH_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# carwash_module(<target> DIR <folder> [DEPS <targets...>] [RECURSE])
# A library (see CARWASH_LIBRARY_KIND) of every .cpp in <folder>. Headers are included as "engine/core/Object.h" etc.
function(carwash_module target)
  cmake_parse_arguments(M "RECURSE" "DIR" "DEPS" ${ARGN})
  if(M_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${M_DIR}/*.cpp)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${M_DIR}/*.cpp)
  endif()
  if(NOT srcs)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(${target} ${CARWASH_LIBRARY_KIND} ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${CARWASH_WARNINGS})
  target_link_libraries(${target} PUBLIC ${M_DEPS})
endfunction()

# carwash_tests(<target> DIR <folder> [DEPS <targets...>] [EXTRA <sources...>] [TIMEOUT <seconds>])
# One GoogleTest executable from every .cpp below <folder> (plus EXTRA), registered with CTest.
# Each test case has a time limit (60 s unless given) so that a hang fails fast instead of
# waiting out CTest's own default of 25 minutes.
set(CARWASH_TEST_TIMEOUT 60)
function(carwash_tests target)
  cmake_parse_arguments(T "" "DIR;TIMEOUT" "DEPS;EXTRA" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT ${CARWASH_TEST_TIMEOUT})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs} ${T_EXTRA})
  target_compile_options(${target} PRIVATE ${CARWASH_WARNINGS})
  target_link_options(${target} PRIVATE -Wl,--no-as-needed)
  target_link_libraries(${target} PRIVATE ${T_DEPS} carwash_testkit GTest::gtest GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    CARWASH_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CARWASH_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  # The harness (tests/support) selects SDL's dummy drivers for every test program.
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${T_TIMEOUT})
endfunction()

