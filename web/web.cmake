# The browser build's program: mossglen.js and mossglen.wasm, which the page (web/) loads. The
# game's files come beside them as a package of their own (tools/web makes it), so that changed
# art needs no new link.
target_link_options(mossglen PRIVATE
  -pthread
  # The raster workers, the sound decoder and the slot reader start as the game does: their web
  # workers are made while the page loads, since a thread asked for later starts only after the
  # main thread returns to the browser, and the frame that waits for it would wait for ever.
  -sPTHREAD_POOL_SIZE=8
  # The heap grows with the screen: about 100 MiB at 1280x720, 200 at a phone's 2400x1080 (the
  # chapter's walkthrough). Growth with threads makes the page's own script re-check the heap's
  # view at each access, which only the fetch bodies and the storage write-backs do: no frame
  # pays for it, so the warning about it is turned off.
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sMAXIMUM_MEMORY=2GB -Wno-pthreads-mem-growth
  -sENVIRONMENT=web,worker
  -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  # SDL2 built outside emscripten's own port expects these of the runtime (their names begin
  # with a dollar sign, which the build's link command would not pass on as it is).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.txt
  "-sEXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString,FS,addRunDependency,removeRunDependency]"
  -sMINIFY_HTML=0
  --pre-js ${CMAKE_SOURCE_DIR}/web/runtime-pre.js)
set_property(TARGET mossglen APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/runtime-pre.js)

# The install folder the page mounts at /game: what the desktop has next to its executable.
add_custom_target(mossglen_data ALL
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR} -DDST=${CMAKE_BINARY_DIR}/install
          -P ${CMAKE_SOURCE_DIR}/tools/copy-data.cmake
  VERBATIM)
