# The few functions that the folders' CMakeLists.txt files are written in.

# Everything that belongs in the staged installation is a dependency of this target.
add_custom_target(stage)

# Adds each folder directly under `parent` that has a CMakeLists.txt.
function(ostrel_add_folders parent)
  file(GLOB lists CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${parent}/*/CMakeLists.txt")
  foreach(list IN LISTS lists)
    cmake_path(GET list PARENT_PATH folder)
    add_subdirectory("${folder}")
  endforeach()
endfunction()

# Sets `result` to the files that match `pattern` in and below the given folders (by default the current one).
function(ostrel_find_files result pattern)
  set(folders ${ARGN})
  if(NOT folders)
    set(folders .)
  endif()
  list(TRANSFORM folders PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  list(TRANSFORM folders APPEND "/${pattern}")
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folders})
  set(${result} ${files} PARENT_SCOPE)
endfunction()

# ostrel_library(NAME [FOLDERS folder...] [USES library...])
# A static library of all the sources in the folders.
function(ostrel_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;USES")
  ostrel_find_files(sources "*.cc" ${arg_FOLDERS})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${arg_USES})
  if(OSTREL_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# ostrel_program(NAME [MAIN file] [TOOL_LINK] USES library...)
# Compiles src/programs/NAME.cc (or MAIN) once and links it for each triple as bin/TRIPLE-NAME in the stage, with the
# manual page docs/man/NAME.1. TOOL_LINK adds the unprefixed TRIPLE/bin/NAME. The target NAME-program builds them all.
function(ostrel_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "TOOL_LINK" "MAIN" "USES")
  if(NOT arg_MAIN)
    set(arg_MAIN "${name}.cc")
  endif()
  add_library(${name}-main OBJECT "${PROJECT_SOURCE_DIR}/src/programs/${arg_MAIN}")
  target_link_libraries(${name}-main PUBLIC ${arg_USES})
  add_custom_target(${name}-program)
  add_dependencies(stage ${name}-program)

  set(manual "${PROJECT_SOURCE_DIR}/docs/man/${name}.1")
  foreach(triple IN LISTS OSTREL_TRIPLES)
    set(program ${triple}-${name})
    add_executable(${program})
    target_link_libraries(${program} PRIVATE ${name}-main configuration-${triple} allocation)
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${OSTREL_STAGE}/bin")
    add_dependencies(${name}-program ${program})
    if(arg_TOOL_LINK)
      file(MAKE_DIRECTORY "${OSTREL_STAGE}/${triple}/bin")
      file(CREATE_LINK "../../bin/${program}" "${OSTREL_STAGE}/${triple}/bin/${name}" SYMBOLIC)
    endif()
    if(EXISTS "${manual}")
      configure_file("${manual}" "${OSTREL_STAGE}/share/man/man1/${program}.1" COPYONLY)
    endif()
  endforeach()
endfunction()

# ostrel_unit_tests(NAME [FOLDERS folder...] USES library...)
# The GoogleTest program NAME-tests, made of all the *_test.cc files in the folders.
function(ostrel_unit_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;USES")
  ostrel_find_files(sources "*_test.cc" ${arg_FOLDERS})
  add_executable(${name}-tests ${sources})
  target_include_directories(${name}-tests PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  # Optimising the tests themselves costs far more time than it saves.
  target_compile_options(${name}-tests PRIVATE -O0)
  target_link_libraries(${name}-tests PRIVATE ${arg_USES} GTest::gtest_main)
  add_test(NAME unit/${name} COMMAND ${name}-tests --gtest_brief=1)
  ostrel_test_timeout(timeout)
  set_tests_properties(unit/${name} PROPERTIES TIMEOUT ${timeout})
endfunction()

# ostrel_test_timeout(VARIABLE)
# How long one test may run: the sanitizers make the tools several times slower, and the transcripts that drive the
# board over a table of programs at four levels take minutes even without them.
function(ostrel_test_timeout variable)
  if(OSTREL_SANITIZE)
    set(${variable} 2700 PARENT_SCOPE)
  else()
    set(${variable} 900 PARENT_SCOPE)
  endif()
endfunction()

# ostrel_transcripts([folder...])
# One test for each cram transcript (*.t) in the folders.
function(ostrel_transcripts)
  ostrel_find_files(transcripts "*.t" ${ARGN})
  ostrel_test_timeout(timeout)
  foreach(transcript IN LISTS transcripts)
    cmake_path(NORMAL_PATH transcript)
    file(RELATIVE_PATH name "${PROJECT_SOURCE_DIR}/tests" "${transcript}")
    add_test(NAME ${name} COMMAND "${PROJECT_SOURCE_DIR}/scripts/transcripts" "${PROJECT_BINARY_DIR}" "${transcript}")
    set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout})
  endforeach()
endfunction()

# ostrel_fuzzer(NAME USES library...)
# The libFuzzer program fuzz-NAME, made of NAME.cc in the current folder.
function(ostrel_fuzzer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
  add_executable(fuzz-${name} "${CMAKE_CURRENT_SOURCE_DIR}/${name}.cc")
  target_include_directories(fuzz-${name} PRIVATE "${PROJECT_SOURCE_DIR}/fuzz")
  target_link_libraries(fuzz-${name} PRIVATE ${arg_USES})
  target_compile_options(fuzz-${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz-${name} PRIVATE -fsanitize=fuzzer)
endfunction()
