# The drivers spell the standards with extensions -std=ostrel11 and so on, and C++14 -std=c++1y.
set(CMAKE_C90_EXTENSION_COMPILE_OPTION -std=ostrel90)
set(CMAKE_C99_EXTENSION_COMPILE_OPTION -std=ostrel99)
set(CMAKE_C11_EXTENSION_COMPILE_OPTION -std=ostrel11)
set(CMAKE_CXX98_EXTENSION_COMPILE_OPTION -std=ostrel++98)
set(CMAKE_CXX11_EXTENSION_COMPILE_OPTION -std=ostrel++11)
set(CMAKE_CXX14_STANDARD_COMPILE_OPTION -std=c++1y)
set(CMAKE_CXX14_EXTENSION_COMPILE_OPTION -std=ostrel++1y)
