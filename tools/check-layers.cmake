# Stops the build when the core or the game reaches into the media layer: an SDL include, or an
# include of platform/sdl/, outside platform/sdl/. Without SDL's include path the core and the game
# already fail on <SDL.h>; this also catches <SDL2/SDL.h>, which the system's include folder would
# find. The programs' mains (app/main.cpp) install the layer and may include it.
# Runs at every build: cmake -DSRC=<source dir> -P check-layers.cmake
file(GLOB_RECURSE sources
  "${SRC}/platform/*.cpp" "${SRC}/platform/*.h" "${SRC}/app/*.cpp" "${SRC}/app/*.h"
  "${SRC}/sound/*.cpp" "${SRC}/sound/*.h" "${SRC}/menus/*.cpp" "${SRC}/menus/*.h"
  "${SRC}/services/*.cpp" "${SRC}/services/*.h" "${SRC}/chapter1/*.cpp" "${SRC}/chapter1/*.h")
list(FILTER sources EXCLUDE REGEX "/platform/sdl/")
list(FILTER sources EXCLUDE REGEX "/app/main\\.cpp$")
set(found "")
foreach(file ${sources})
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*([<\"](SDL2/)?SDL|\"platform/sdl/)")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    file(RELATIVE_PATH rel "${SRC}" "${file}")
    string(APPEND found "  ${rel}: ${line}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "the media layer is included outside platform/sdl/ (the core and the game "
                      "reach it only through platform/media_hooks.h):\n${found}")
endif()
