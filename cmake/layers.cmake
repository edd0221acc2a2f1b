# One static library per folder, each seeing only the folders of the targets it links: an
# include across a layer the target does not depend on fails to build (docs/architecture.md).

# deflect_include_root(TARGET VISIBILITY FOLDER...): TARGET's include root, a folder of the build
# tree holding only links to the given source folders at their paths from the source root, so
# `#include "platform/physics/contact_world.h"` reads the same everywhere yet finds only what is
# linked. VISIBILITY is PUBLIC for a library, PRIVATE for a program.
function(deflect_include_root target visibility)
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  foreach(folder IN LISTS ARGN)
    get_filename_component(parent "${root}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${visibility} "${root}")
endfunction()

# deflect_library(TARGET FOLDER [RECURSE] [EXCLUDE file...]): a static library of the .cpp files
# of FOLDER (a folder of the current CMakeLists.txt's; "." for its own), with RECURSE those of its
# subfolders too, but the EXCLUDEd; its include root holds FOLDER.
function(deflect_library target folder)
  cmake_parse_arguments(arg "RECURSE" "" "EXCLUDE" ${ARGN})
  get_filename_component(path "${CMAKE_CURRENT_SOURCE_DIR}/${folder}" ABSOLUTE)
  if(arg_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${path}/*.cpp")
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${path}/*.cpp")
  endif()
  foreach(file IN LISTS arg_EXCLUDE)
    list(REMOVE_ITEM sources "${path}/${file}")
  endforeach()
  add_library(${target} STATIC ${sources})
  file(RELATIVE_PATH from_root "${CMAKE_SOURCE_DIR}" "${path}")
  deflect_include_root(${target} PUBLIC "${from_root}")
endfunction()

# The game and the platform's interfaces never see the libraries behind the backends: for them,
# every header of SDL2 (and its companions), SQLite, libcurl and Box2D is a stub that stops the
# build. Searched before the system's folders, where those headers would be found.
set(DEFLECT_BACKEND_LIBRARY_STUBS "${CMAKE_BINARY_DIR}/include/backend-library-stubs")
file(MAKE_DIRECTORY "${DEFLECT_BACKEND_LIBRARY_STUBS}")
# deflect_stub_headers(LIBRARY FOLDER PATTERN PREFIX...): a stub for each header of FOLDER that
# matches PATTERN, under each PREFIX ("." for none) it may be included by.
function(deflect_stub_headers library folder pattern)
  file(GLOB headers RELATIVE "${folder}" "${folder}/${pattern}")
  foreach(header IN LISTS headers)
    foreach(prefix IN LISTS ARGN)
      file(WRITE "${DEFLECT_BACKEND_LIBRARY_STUBS}/${prefix}/${header}"
        "#error \"${header} is ${library}'s: only its backend includes it (docs/architecture.md)\"\n")
    endforeach()
  endforeach()
endfunction()

# deflect_forbid_backend_libraries(TARGET...): TARGET's own sources, and the headers they include,
# see none of those libraries.
function(deflect_forbid_backend_libraries)
  foreach(target IN LISTS ARGN)
    target_include_directories(${target} BEFORE PRIVATE "${DEFLECT_BACKEND_LIBRARY_STUBS}")
  endforeach()
endfunction()
