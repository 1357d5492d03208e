# Read after CMake's own rules for the compiler, which are those of another driver of its kind: where this one spells
# an option otherwise, or has none, those rules are mended here. The standards with extensions are -std=ostrel11 and
# so on, and C++14 is -std=c++1y.
foreach(language C CXX ASM)
  set(CMAKE_${language}_COMPILE_OPTIONS_COLOR_DIAGNOSTICS "")
  set(CMAKE_${language}_COMPILE_OPTIONS_COLOR_DIAGNOSTICS_OFF "")
endforeach()
set(CMAKE_C90_EXTENSION_COMPILE_OPTION -std=ostrel90)
set(CMAKE_C99_EXTENSION_COMPILE_OPTION -std=ostrel99)
set(CMAKE_C11_EXTENSION_COMPILE_OPTION -std=ostrel11)
set(CMAKE_CXX98_EXTENSION_COMPILE_OPTION -std=ostrel++98)
set(CMAKE_CXX11_EXTENSION_COMPILE_OPTION -std=ostrel++11)
set(CMAKE_CXX14_STANDARD_COMPILE_OPTION -std=c++1y)
set(CMAKE_CXX14_EXTENSION_COMPILE_OPTION -std=ostrel++1y)
