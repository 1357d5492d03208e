# For projects that CMake builds for the LEON3 board: pass -DCMAKE_TOOLCHAIN_FILE=PREFIX/share/cmake/leon3.cmake.
# It names every program of the tool chain, so that none of the host's takes its place, and gives the board's specs to
# every compile and link. The programs are looked for in the installation that holds this file, then on the PATH.

set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR sparc)

set(OSTREL_TRIPLE sparc-qel-elf CACHE STRING "The triple whose programs build the project")
set(_ostrel_programs "${CMAKE_CURRENT_LIST_DIR}/../../bin")

# NAME for the variable VARIABLE: the tool chain's program TRIPLE-NAME.
function(_ostrel_program variable name)
  find_program(${variable} NAMES ${OSTREL_TRIPLE}-${name} HINTS "${_ostrel_programs}" NO_CMAKE_SYSTEM_PATH REQUIRED)
endfunction()

_ostrel_program(CMAKE_C_COMPILER pelk)
_ostrel_program(CMAKE_CXX_COMPILER pelk++)
_ostrel_program(CMAKE_ASM_COMPILER pelk)
_ostrel_program(CMAKE_AR ar)
_ostrel_program(CMAKE_RANLIB ranlib)
_ostrel_program(CMAKE_NM nm)
_ostrel_program(CMAKE_LINKER ld)
_ostrel_program(CMAKE_OBJCOPY trasker)
_ostrel_program(CMAKE_OBJDUMP feyl)
_ostrel_program(CMAKE_STRIP strip)
_ostrel_program(CMAKE_ADDR2LINE lokat)
_ostrel_program(CMAKE_C_COMPILER_AR pelk-ar)
_ostrel_program(CMAKE_C_COMPILER_RANLIB pelk-ranlib)
_ostrel_program(CMAKE_CXX_COMPILER_AR pelk-ar)
_ostrel_program(CMAKE_CXX_COMPILER_RANLIB pelk-ranlib)

# The driver takes the options of its kind, but the compiler proper behind it predefines another's macros, by which
# CMake would take the whole tool chain for that other one. So CMake is told what it is, and not left to find out.
foreach(language C CXX ASM)
  set(CMAKE_${language}_COMPILER_ID GNU)
  set(CMAKE_${language}_COMPILER_VERSION 4.9.0)
  set(CMAKE_${language}_COMPILER_ID_RUN TRUE)
endforeach()
# What the compiler proper does without -std.
set(CMAKE_C_STANDARD_COMPUTED_DEFAULT 17)
set(CMAKE_C_EXTENSIONS_COMPUTED_DEFAULT ON)
set(CMAKE_CXX_STANDARD_COMPUTED_DEFAULT 17)
set(CMAKE_CXX_EXTENSIONS_COMPUTED_DEFAULT ON)
# What the driver spells otherwise than CMake expects of its kind, mended after CMake has read its own rules.
set(CMAKE_USER_MAKE_RULES_OVERRIDE_C "${CMAKE_CURRENT_LIST_DIR}/leon3-standards.cmake")
set(CMAKE_USER_MAKE_RULES_OVERRIDE_CXX "${CMAKE_CURRENT_LIST_DIR}/leon3-standards.cmake")
set(CMAKE_USER_MAKE_RULES_OVERRIDE_ASM "${CMAKE_CURRENT_LIST_DIR}/leon3-standards.cmake")

set(CMAKE_C_FLAGS_INIT "-specs=leon3.specs")
set(CMAKE_CXX_FLAGS_INIT "-specs=leon3.specs")
set(CMAKE_ASM_FLAGS_INIT "-specs=leon3.specs")

# Programs, headers and libraries of the host are of no use for the board.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
