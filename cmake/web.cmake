# The browser page: the game compiled to WebAssembly with Debian's emscripten, against the
# libraries scripts/web/build-deps.sh builds from Debian sources (DEFLECT_WEB_PREFIXES, one
# install prefix each). scripts/build-web.sh configures this with emcmake.

set(DEFLECT_WEB_PREFIXES "" CACHE STRING "Install prefixes of the page's libraries")
if(NOT DEFLECT_WEB_PREFIXES)
  message(FATAL_ERROR "DEFLECT_WEB_PREFIXES is empty: build the page with scripts/build-web.sh")
endif()

# Header-only libraries come from the system's Debian packages, seen through a folder of their
# own so no other system header reaches the browser build.
set(DEFLECT_WEB_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${DEFLECT_WEB_HOST_HEADERS}")
foreach(header_dir nlohmann fmt toml++ CLI)
  if(NOT EXISTS "/usr/include/${header_dir}")
    message(FATAL_ERROR "/usr/include/${header_dir} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${header_dir}" "${DEFLECT_WEB_HOST_HEADERS}/${header_dir}" SYMBOLIC)
endforeach()

# Debian's emscripten finds its JavaScript modules where Debian's node looks for them.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")

file(GLOB DEFLECT_WEB_SOURCES CONFIGURE_DEPENDS
  platform/engine/*.cpp platform/log/*.cpp platform/config/*.cpp platform/culture/*.cpp
  platform/files/*.cpp platform/services/*.cpp platform/settings/*.cpp platform/automation/*.cpp
  platform/frame_loop/*.cpp platform/drawing/*.cpp platform/sound/*.cpp platform/physics/*.cpp
  platform/sqlite_settings/*.cpp
  platform/graphics/*.cpp platform/ui/*.cpp platform/audio/*.cpp platform/emulated/*.cpp
  platform/server_services/*.cpp platform/sdl/*.cpp platform/web/*.cpp
  app/*.cpp app/web/*.cpp)
file(GLOB_RECURSE DEFLECT_WEB_GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
# The desktop's own: its main and its run (window or headless), its HTTP over libcurl.
list(REMOVE_ITEM DEFLECT_WEB_SOURCES
  ${CMAKE_SOURCE_DIR}/app/main.cpp ${CMAKE_SOURCE_DIR}/app/curl_http_backend.cpp
  ${CMAKE_SOURCE_DIR}/app/game_run.cpp)

add_executable(deflect ${DEFLECT_WEB_SOURCES} ${DEFLECT_WEB_GAME_SOURCES})
set_target_properties(deflect PROPERTIES OUTPUT_NAME deflect SUFFIX ".js")
target_include_directories(deflect PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(deflect SYSTEM PRIVATE ${DEFLECT_WEB_HOST_HEADERS})
foreach(prefix ${DEFLECT_WEB_PREFIXES})
  target_include_directories(deflect SYSTEM PRIVATE "${prefix}/include")
  if(EXISTS "${prefix}/include/SDL2")
    target_include_directories(deflect SYSTEM PRIVATE "${prefix}/include/SDL2")
  endif()
endforeach()
target_compile_definitions(deflect PRIVATE FMT_HEADER_ONLY TOML_HEADER_ONLY=1
  DEFLECT_SOURCE_DATA_DIR="/game")
# Exceptions carry the game's errors (a bad scene, a damaged store) as on the desktop.
target_compile_options(deflect PRIVATE -fexceptions
  # Its C++ library has coroutines only under std::experimental (platform/engine/sequence.h).
  -Wno-deprecated-experimental-coroutine)
# By path: emcc takes -lSDL2_mixer for a request to download its own port of it.
foreach(library SDL2_ttf freetype SDL2_mixer SDL2_image SDL2 SDL2_extra box2d sodium sqlite3)
  set(archive "")
  foreach(prefix ${DEFLECT_WEB_PREFIXES})
    if(EXISTS "${prefix}/lib/lib${library}.a")
      set(archive "${prefix}/lib/lib${library}.a")
    endif()
  endforeach()
  if(NOT archive)
    message(FATAL_ERROR "lib${library}.a is in none of DEFLECT_WEB_PREFIXES")
  endif()
  target_link_libraries(deflect PRIVATE "${archive}")
endforeach()

set(DEFLECT_WEB_PAGE "${CMAKE_SOURCE_DIR}/platform/web/page")
set(DEFLECT_WEB_FONTS /usr/share/fonts/truetype/dejavu)
target_link_options(deflect PRIVATE
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','allocateUTF8']"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-functions.json"
  "--pre-js=${CMAKE_SOURCE_DIR}/platform/web/browser_storage.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/scenes@/game/scenes"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/game/assets"
  "--preload-file=${DEFLECT_WEB_FONTS}/DejaVuSans.ttf@/game/assets/fonts/DejaVuSans.ttf"
  "--preload-file=${DEFLECT_WEB_FONTS}/DejaVuSans-Bold.ttf@/game/assets/fonts/DejaVuSans-Bold.ttf")
# What emscripten's SDL2 port adds when it links the library itself; in a file, as the names
# begin with '$'.
file(WRITE "${CMAKE_BINARY_DIR}/library-functions.json"
  "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
# The data file is packed at link time: a changed scene or clip links again.
file(GLOB_RECURSE DEFLECT_WEB_DATA CONFIGURE_DEPENDS scenes/* assets/*)
set_property(TARGET deflect APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/platform/web/browser_storage.js" ${DEFLECT_WEB_DATA})

foreach(file index.html page.js page.css manifest.webmanifest)
  configure_file("${DEFLECT_WEB_PAGE}/${file}" "${CMAKE_BINARY_DIR}/${file}" COPYONLY)
endforeach()
