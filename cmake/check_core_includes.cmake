cmake_minimum_required(VERSION 3.25)
# Fails when a core source includes anything but the C++ standard library,
# the project's own headers (in quotes) and the header-only INI library.
set(allowed
  algorithm any array atomic bitset cassert cctype cerrno cfloat chrono cinttypes climits clocale cmath
  codecvt complex condition_variable cstdarg cstddef cstdint cstdio cstdlib cstring ctime cwchar cwctype
  deque exception filesystem forward_list fstream functional initializer_list iomanip ios iosfwd iostream
  istream iterator limits list locale map memory mutex new numeric optional ostream queue random ratio
  regex set sstream stack stdexcept streambuf string string_view system_error thread tuple type_traits
  typeindex typeinfo unordered_map unordered_set utility valarray variant vector SimpleIni.h)
string(REPLACE "|" ";" files "${SOURCES}")
set(bad "")
foreach(file ${files})
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*<")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>.*" "\\1" header "${line}")
    if(NOT header IN_LIST allowed)
      string(APPEND bad "${file}: <${header}>\n")
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "The core includes headers it must not:\n${bad}")
endif()
