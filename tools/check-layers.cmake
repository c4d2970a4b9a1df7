# Stops the build when code reaches where its layer may not:
# - the media layer: an SDL include, or an include of platform/sdl/, outside platform/sdl/. Without
#   SDL's include path the core and the game already fail on <SDL.h>; this also catches
#   <SDL2/SDL.h>, which the system's include folder would find. The programs' mains (app/main.cpp)
#   install the layer and may include it.
# - the folder order: a file includes only its own folder and the folders below it, from the bottom
#   platform/; the app floor (save_document, progress, app_settings, build_info, session); sound/;
#   menus/; services/; the chapter's areas chapter1/frame, tools, opening, basket, machines; the
#   chapter's registration in chapter1/ itself; and on top the rest of app/ (application_root,
#   game_setup, main), which wires everything together. Lower folders reach the application through
#   the session interface (app/session.h), never through the root.
# Runs at every build: cmake -DSRC=<source dir> -P check-layers.cmake
cmake_minimum_required(VERSION 3.20)
file(GLOB_RECURSE sources
  "${SRC}/platform/*.cpp" "${SRC}/platform/*.h" "${SRC}/app/*.cpp" "${SRC}/app/*.h"
  "${SRC}/sound/*.cpp" "${SRC}/sound/*.h" "${SRC}/menus/*.cpp" "${SRC}/menus/*.h"
  "${SRC}/services/*.cpp" "${SRC}/services/*.h" "${SRC}/chapter1/*.cpp" "${SRC}/chapter1/*.h")

# The files of the app floor, by name without extension.
set(app_floor save_document progress app_settings build_info session)

# The layer of a path relative to the source dir (the text of a quoted include has the same form),
# bottom 0; "" for a path outside the layered folders (a library's header).
function(layer_of path out)
  set(rank "")
  if(path MATCHES "^platform/")
    set(rank 0)
  elseif(path MATCHES "^app/([^/]+)\\.(h|cpp)$")
    set(name "${CMAKE_MATCH_1}")
    if(name IN_LIST app_floor)
      set(rank 1)
    else()
      set(rank 11)
    endif()
  elseif(path MATCHES "^sound/")
    set(rank 2)
  elseif(path MATCHES "^menus/")
    set(rank 3)
  elseif(path MATCHES "^services/")
    set(rank 4)
  elseif(path MATCHES "^chapter1/frame/")
    set(rank 5)
  elseif(path MATCHES "^chapter1/tools/")
    set(rank 6)
  elseif(path MATCHES "^chapter1/opening/")
    set(rank 7)
  elseif(path MATCHES "^chapter1/basket/")
    set(rank 8)
  elseif(path MATCHES "^chapter1/machines/")
    set(rank 9)
  elseif(path MATCHES "^chapter1/[^/]+$")
    set(rank 10)
  elseif(path MATCHES "^chapter1/")
    set(rank 9)  # an area not in the order yet counts as the top area: it may not be included below
  endif()
  set(${out} "${rank}" PARENT_SCOPE)
endfunction()

set(media "")
set(upward "")
foreach(file ${sources})
  file(RELATIVE_PATH rel "${SRC}" "${file}")
  layer_of("${rel}" own)
  set(media_allowed FALSE)
  if(rel MATCHES "^platform/sdl/" OR rel STREQUAL "app/main.cpp")
    set(media_allowed TRUE)
  endif()
  file(STRINGS "${file}" lines)
  set(nr 0)
  foreach(line IN LISTS lines)
    math(EXPR nr "${nr} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include")
      continue()
    endif()
    string(STRIP "${line}" text)
    if(NOT media_allowed AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"](SDL2/)?SDL|\"platform/sdl/)")
      string(APPEND media "  ${rel}:${nr}: ${text}\n")
    endif()
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      layer_of("${CMAKE_MATCH_1}" target)
      if(NOT target STREQUAL "" AND target GREATER own)
        string(APPEND upward "  ${rel}:${nr}: ${text}\n")
      endif()
    endif()
  endforeach()
endforeach()
if(media)
  message(FATAL_ERROR "the media layer is included outside platform/sdl/ (the core and the game "
                      "reach it only through platform/media_hooks.h):\n${media}")
endif()
if(upward)
  message(FATAL_ERROR "an include reaches up the folder order (platform; the app floor; sound; "
                      "menus; services; chapter1 frame, tools, opening, basket, machines; the "
                      "chapter's registration; the app's top; lower folders reach the application "
                      "through app/session.h):\n${upward}")
endif()
