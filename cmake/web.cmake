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

# The libraries the desktop build finds as packages, under the same target names, so the page is
# made of the same targets (content/, platform/, game/, app/).
function(deflect_web_headers target)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} SYSTEM INTERFACE "${DEFLECT_WEB_HOST_HEADERS}")
endfunction()
deflect_web_headers(nlohmann_json::nlohmann_json)
deflect_web_headers(fmt::fmt)
deflect_web_headers(tomlplusplus::tomlplusplus)
deflect_web_headers(CLI11::CLI11)
# By path: emcc takes -lSDL2_mixer for a request to download its own port of it.
function(deflect_web_archives target)
  add_library(${target} INTERFACE IMPORTED)
  foreach(library IN LISTS ARGN)
    set(archive "")
    foreach(prefix ${DEFLECT_WEB_PREFIXES})
      if(EXISTS "${prefix}/lib/lib${library}.a")
        set(archive "${prefix}/lib/lib${library}.a")
        target_include_directories(${target} SYSTEM INTERFACE "${prefix}/include")
        if(EXISTS "${prefix}/include/SDL2")
          target_include_directories(${target} SYSTEM INTERFACE "${prefix}/include/SDL2")
        endif()
      endif()
    endforeach()
    if(NOT archive)
      message(FATAL_ERROR "lib${library}.a is in none of DEFLECT_WEB_PREFIXES")
    endif()
    target_link_libraries(${target} INTERFACE "${archive}")
  endforeach()
endfunction()
deflect_web_archives(PkgConfig::SDL SDL2_ttf freetype SDL2_mixer SDL2_image SDL2 SDL2_extra)
deflect_web_archives(box2d::box2d box2d)
deflect_web_archives(PkgConfig::SODIUM sodium)
deflect_web_archives(SQLite::SQLite3 sqlite3)

add_compile_definitions(FMT_HEADER_ONLY TOML_HEADER_ONLY=1)
# Exceptions carry the game's errors (a bad scene, a damaged store) as on the desktop.
add_compile_options(-fexceptions
  # Its C++ library has coroutines only under std::experimental (platform/engine/sequence.h).
  -Wno-deprecated-experimental-coroutine)

# The page finds its scenes and assets in the data file, under /game.
set(DEFLECT_SOURCE_DATA_DIR "/game")
add_subdirectory(content)
add_subdirectory(platform)
add_subdirectory(game)
add_subdirectory(app)

# The page's main() runs on the browser's animation frames (app/web/page_main.cpp).
add_executable(deflect app/web/page_main.cpp)
set_target_properties(deflect PROPERTIES OUTPUT_NAME deflect SUFFIX ".js")
target_link_libraries(deflect PRIVATE deflect_app)

set(DEFLECT_WEB_PAGE "${CMAKE_SOURCE_DIR}/platform/web/page")
set(DEFLECT_WEB_FONTS /usr/share/fonts/truetype/dejavu)
target_link_options(deflect PRIVATE
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1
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
# The home-screen icons, drawn again only when their drawing changes.
set(DEFLECT_WEB_ICONS "${CMAKE_BINARY_DIR}/icon-192.png" "${CMAKE_BINARY_DIR}/icon-512.png")
add_custom_command(OUTPUT ${DEFLECT_WEB_ICONS}
  COMMAND python3 "${CMAKE_SOURCE_DIR}/scripts/web/page_icon.py" "${CMAKE_BINARY_DIR}"
  DEPENDS "${CMAKE_SOURCE_DIR}/scripts/web/page_icon.py" VERBATIM)
# After every build: the service worker named with the build's version, and the compressed
# copies of what changed.
add_custom_target(deflect_page ALL
  COMMAND "${CMAKE_SOURCE_DIR}/scripts/web/finish-page.sh" "${CMAKE_BINARY_DIR}"
  DEPENDS deflect ${DEFLECT_WEB_ICONS} VERBATIM)
