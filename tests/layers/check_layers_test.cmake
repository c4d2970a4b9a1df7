# Runs the build's layer check (tools/check-layers.cmake) on small source trees: a tree in the
# folder order passes, and each include that runs back up, or reaches the media layer, stops it
# with the file and the line.
# cmake -DCHECK=<check-layers.cmake> -DWORK=<scratch folder> -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.20)

# A tree that keeps the order: every folder includes only those below it.
function(write_clean_tree dir)
  file(REMOVE_RECURSE "${dir}")
  file(WRITE "${dir}/platform/node.h" "#pragma once\n#include <string>\n")
  file(WRITE "${dir}/platform/sdl/window.cpp" "#include <SDL.h>\n#include \"platform/node.h\"\n")
  file(WRITE "${dir}/app/save_document.h" "#pragma once\n#include \"platform/node.h\"\n")
  file(WRITE "${dir}/app/session.h" "#pragma once\n#include \"app/save_document.h\"\n")
  file(WRITE "${dir}/sound/sound_manager.h" "#pragma once\n#include \"app/session.h\"\n")
  file(WRITE "${dir}/menus/game_controller.cpp"
       "#include \"menus/game_controller.h\"\n#include \"app/session.h\"\n#include \"sound/sound_manager.h\"\n")
  file(WRITE "${dir}/menus/game_controller.h" "#pragma once\n")
  file(WRITE "${dir}/services/engagement.cpp" "#include \"app/session.h\"\n#include \"menus/game_controller.h\"\n")
  file(WRITE "${dir}/chapter1/frame/scene1_intro.cpp" "#include \"services/engagement.h\"\n")
  file(WRITE "${dir}/chapter1/tools/top_menu.cpp" "#include \"chapter1/frame/scene1_intro.h\"\n")
  file(WRITE "${dir}/chapter1/basket/still5.cpp"
       "#include \"chapter1/frame/machine_state.h\"\n#include \"chapter1/tools/top_menu.h\"\n")
  file(WRITE "${dir}/chapter1/machines/crane.cpp" "#include \"chapter1/basket/still5.h\"\n")
  file(WRITE "${dir}/chapter1/register_chapter.cpp"
       "#include \"chapter1/machines/crane.h\"\n#include \"chapter1/opening/k1.h\"\n")
  file(WRITE "${dir}/app/application_root.h" "#pragma once\n#include \"app/session.h\"\n#include \"menus/game_controller.h\"\n")
  file(WRITE "${dir}/app/game_setup.cpp" "#include \"app/application_root.h\"\n#include \"chapter1/register_chapter.h\"\n")
  file(WRITE "${dir}/app/main.cpp" "#include \"platform/sdl/window.h\"\n#include \"app/game_setup.h\"\n")
endfunction()

function(run_check dir out_result out_text)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DSRC=${dir}" -P "${CHECK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_text} "${output}" PARENT_SCOPE)
endfunction()

set(failures "")

write_clean_tree("${WORK}/clean")
run_check("${WORK}/clean" result text)
if(NOT result EQUAL 0)
  string(APPEND failures "a tree in the folder order was stopped:\n${text}\n")
endif()

# Each case: the file added to a clean tree, its text, and what the check must name (file:line).
# The offending include is never on the first line, so that the line number is seen to count.
set(cases
  "menus/start_screen_handlers.cpp|#include \"menus/game_controller.h\"\n#include \"app/application_root.h\"\n|menus/start_screen_handlers.cpp:2:"
  "services/engagement.h|#pragma once\n\n#include \"app/application_root.h\"\n|services/engagement.h:3:"
  "app/progress.h|#pragma once\n#include \"menus/scene.h\"\n|app/progress.h:2:"
  "platform/clip.h|#pragma once\n#include \"sound/sound_manager.h\"\n|platform/clip.h:2:"
  "sound/sound_skin.cpp|// sounds\n#include \"menus/game_controller.h\"\n|sound/sound_skin.cpp:2:"
  "services/ads.cpp|#include \"app/session.h\"\n#include \"chapter1/frame/chapter_root.h\"\n|services/ads.cpp:2:"
  "chapter1/frame/register_chapter.cpp|#include \"chapter1/frame/layer_main.h\"\n#include \"chapter1/tools/lb_menu.h\"\n|chapter1/frame/register_chapter.cpp:2:"
  "chapter1/basket/stump.cpp|#include \"chapter1/tools/top_menu.h\"\n#  include \"chapter1/machines/machine_rules.h\"\n|chapter1/basket/stump.cpp:2:"
  "chapter1/machines/ants.cpp|#include \"chapter1/basket/still5.h\"\n#include \"chapter1/register_chapter.h\"\n|chapter1/machines/ants.cpp:2:"
  "chapter1/opening/k1.cpp|#include \"chapter1/tools/top_menu.h\"\n#include \"chapter1/basket/still5.h\"\n|chapter1/opening/k1.cpp:2:"
  "chapter1/register_chapter.h|#pragma once\n#include \"app/game_setup.h\"\n|chapter1/register_chapter.h:2:"
  "menus/carousel.cpp|#include \"app/session.h\"\n#include <SDL2/SDL.h>\n|menus/carousel.cpp:2:"
  "platform/files.cpp|#include \"platform/node.h\"\n#include \"platform/sdl/window.h\"\n|platform/files.cpp:2:"
)
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 path)
  list(GET parts 1 body)
  list(GET parts 2 expected)
  string(REPLACE "\\n" "\n" body "${body}")
  write_clean_tree("${WORK}/case")
  file(WRITE "${WORK}/case/${path}" "${body}")
  run_check("${WORK}/case" result text)
  if(result EQUAL 0)
    string(APPEND failures "${path}: the check let it pass\n")
  else()
    string(FIND "${text}" "${expected}" at)
    if(at EQUAL -1)
      string(APPEND failures "${path}: the check stopped without naming ${expected}:\n${text}\n")
    endif()
    # Only the offending file is named: the rest of the tree keeps the order.
    string(REGEX MATCHALL "\n  [^\n:]+:[0-9]+:" named "${text}")
    list(LENGTH named count)
    if(NOT count EQUAL 1)
      string(APPEND failures "${path}: the check named other lines too:\n${text}\n")
    endif()
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
