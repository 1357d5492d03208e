# How the host programs are compiled and linked.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Designated initialisers that leave members at their defaults are the house style.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers)
# libstdc++ 12 builds std::stable_sort on a function that it marks as deprecated, and clang reports that.
add_compile_options(-Wno-deprecated-declarations)
if(OSTREL_WERROR)
  add_compile_options(-Werror)
endif()

# The backtrace of an internal error reads the program's own debugging information, and knows DWARF up to version 4.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-fdebug-default-version=4)
else()
  add_compile_options(-gdwarf-4)
endif()

# Source files are named from the project's root, wherever it was checked out (ccache makes the names relative).
file(RELATIVE_PATH root_from_build "${PROJECT_BINARY_DIR}" "${PROJECT_SOURCE_DIR}")
string(REGEX REPLACE "/$" "" root_from_build "${root_from_build}")
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=" "-ffile-prefix-map=${root_from_build}/=")

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 "${CCACHE}")
endif()

if(OSTREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
else()
  # A build starts these programs thousands of times: leave the dynamic loader as little to do as possible.
  add_compile_options(-ffunction-sections -fdata-sections)
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie -static-libstdc++ -static-libgcc -Wl,--gc-sections,--as-needed")
  set(ZLIB_USE_STATIC_LIBS ON)
endif()
find_package(ZLIB REQUIRED)
