# Fails when a file outside src/host includes SDL, OpenGL, EGL, FreeType,
# fontconfig or iconv headers.
file(GLOB_RECURSE files ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp
     ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/tests/*.cpp
     ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/bench/*.cpp)
set(bad "")
foreach(f IN LISTS files)
  string(FIND "${f}" "${SOURCE_DIR}/src/host/" in_host)
  if(in_host EQUAL 0)
    continue()
  endif()
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|GL/|GLES|EGL/|KHR/|ft2build|freetype|fontconfig/|iconv)")
  if(lines)
    list(APPEND bad "${f}: ${lines}")
  endif()
endforeach()
if(bad)
  string(REPLACE ";" "\n" msg "${bad}")
  message(FATAL_ERROR "system headers outside src/host:\n${msg}")
endif()
message(STATUS "no system headers outside src/host")
