#!/usr/bin/env bash
# Builds the libraries the page links, with emscripten, from Debian's own sources: SDL2 (through
# emscripten's port of it, pointed at the Debian tree), FreeType and SDL2_ttf, SDL2_mixer (WAV
# only), SDL2_image (PNG), Box2D, libsodium (minimal, no assembly, no threads) and SQLite's
# amalgamation.
#
# Each library is built once per machine into a folder of the cache named after its source
# package's version, the emscripten version and its build step, so a new Debian version or a
# changed recipe builds anew and the same one is reused. Prints the install prefixes, one a line,
# in link order.
#   build-deps.sh [CACHE]   default ${XDG_CACHE_HOME:-~/.cache}/deflect-web
set -euo pipefail
shopt -s inherit_errexit
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=debian-source.sh
source "$here/debian-source.sh"

cache="${1:-${XDG_CACHE_HOME:-$HOME/.cache}/deflect-web}"
emscripten_version="$(cat /usr/share/emscripten/emscripten-version.txt)"
export EMCC_CORES="${EMCC_CORES:-4}"
# Debian's emscripten finds its JavaScript modules (acorn) where Debian's node looks for them.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
jobs="$EMCC_CORES"
mkdir -p "$cache"
# One build of the cache at a time on a machine (a CI run beside a developer's).
exec 9> "$cache/lock"
flock 9
ensure_source_lists >&2

# Runs build_$1 into the prefix of source package $2 unless it is there already; prints it.
# The prefix is made in a scratch folder and moved in whole, so a broken build leaves none. Its
# name holds a digest of the build step too, so a changed recipe builds anew.
cached() {
  local step="$1" package="$2" version recipe
  version="$(source_version "$package")"
  [ -n "$version" ] || { echo "no Debian source for $package" >&2; return 1; }
  recipe="$(declare -f "build_$step" | sha1sum | cut -c1-8)"
  local prefix="$cache/$package-$version-emscripten-$emscripten_version-$recipe"
  if [ ! -d "$prefix" ]; then
    echo "Building $package $version for the page (once; kept in $cache)" >&2
    local work="$cache/work-$package"
    local source
    source="$(fetch_source "$package" "$work")"
    mkdir -p "$work/prefix/include" "$work/prefix/lib"
    set +e
    (set -e; cd "$source"; "build_$step" "$work/prefix") > "$work/build.log" 2>&1
    local status=$?
    set -e
    if [ "$status" -ne 0 ]; then
      tail -n 40 "$work/build.log" >&2
      echo "building $package failed; the whole log: $work/build.log" >&2
      return 1
    fi
    mv "$work/prefix" "$prefix"
    rm -rf "$work"
  fi
  echo "$prefix"
}

# An emscripten configuration of our own: Debian's freezes its cache, and a port builds into one.
port_config() {
  local config="$cache/emscripten-$emscripten_version.config"
  sed 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten > "$config"
  printf "\nCACHE = '%s'\n" "$cache/emscripten-$emscripten_version-ports" >> "$config"
  echo "$config"
}

build_sdl2() {
  # SDL 2.0.20's file list, which the port compiles, misses these files of later versions.
  local extra_sources=(SDL_guid.c SDL_list.c SDL_utils.c events/SDL_keysym_to_scancode.c
    events/SDL_scancode_tables.c joystick/controller_type.c stdlib/SDL_crc16.c)
  local prefix="$1" config
  config="$(port_config)"
  local port_cache="$cache/emscripten-$emscripten_version-ports"
  rm -rf "$port_cache"
  EM_CONFIG="$config" EMCC_LOCAL_PORTS="sdl2=$PWD" embuilder build sdl2
  cp "$port_cache/sysroot/lib/wasm32-emscripten/libSDL2.a" "$prefix/lib/"
  cp -r "$port_cache/sysroot/include/SDL2" "$prefix/include/"
  rm -rf "$port_cache"
  local objects=()
  for file in "${extra_sources[@]}"; do
    local object="$prefix/${file//\//_}.o"
    emcc -c "src/$file" -o "$object" -I"$prefix/include/SDL2" -Iinclude -O2 -w
    objects+=("$object")
  done
  emar rcs "$prefix/lib/libSDL2_extra.a" "${objects[@]}"
  rm -f "${objects[@]}"
}

build_freetype() {
  local prefix="$1"
  emcmake cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
  cmake --build build -j "$jobs"
  cmake --install build
}

build_sdl2_ttf() {
  local prefix="$1"
  emcc -c SDL_ttf.c -o SDL_ttf.o -O2 -w -I"$sdl2/include/SDL2" -I"$freetype/include/freetype2"
  emar rcs "$prefix/lib/libSDL2_ttf.a" SDL_ttf.o
  cp SDL_ttf.h "$prefix/include/"
}

# The game's sounds are synthesised WAV data: the mixer's core and its WAV reader are enough.
build_sdl2_mixer() {
  local prefix="$1" objects=()
  for file in src/mixer.c src/music.c src/effect_position.c src/effect_stereoreverse.c \
    src/effects_internal.c src/utils.c src/codecs/load_aiff.c src/codecs/load_voc.c \
    src/codecs/music_wav.c src/codecs/mp3utils.c; do
    [ -f "$file" ] || continue
    objects+=("$(basename "$file" .c).o")
    emcc -c "$file" -o "${objects[-1]}" -O2 -w -DMUSIC_WAV -Iinclude -Isrc -Isrc/codecs \
      -I"$sdl2/include/SDL2"
  done
  emar rcs "$prefix/lib/libSDL2_mixer.a" "${objects[@]}"
  cp include/SDL_mixer.h "$prefix/include/"
}

# Pictures through the tree's own stb_image, and PNG screenshots through its own miniz.
build_sdl2_image() {
  local prefix="$1" objects=()
  for file in IMG*.c; do
    [ "$file" = IMG_WIC.c ] && continue
    objects+=("${file%.c}.o")
    emcc -c "$file" -o "${objects[-1]}" -O2 -w -DLOAD_PNG -DUSE_STBIMAGE -DSDL_IMAGE_SAVE_PNG=1 \
      -I. -I"$sdl2/include/SDL2"
  done
  emar rcs "$prefix/lib/libSDL2_image.a" "${objects[@]}"
  cp SDL_image.h "$prefix/include/"
}

build_box2d() {
  local prefix="$1"
  emcmake cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
  cmake --build build -j "$jobs"
  cmake --install build
}

build_libsodium() {
  local prefix="$1"
  autoreconf -fi
  emconfigure ./configure --prefix="$prefix" --enable-minimal --disable-asm --disable-ssp \
    --disable-pie --without-pthreads --disable-shared --host=wasm32-unknown-emscripten \
    CFLAGS="-O2"
  emmake make -j "$jobs" install
}

# The amalgamation is made by the tree's own tools on the host, then compiled for the page.
build_sqlite3() {
  local prefix="$1"
  ./configure > /dev/null
  make sqlite3.c
  emcc -c sqlite3.c -o sqlite3.o -O2 -w -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h "$prefix/include/"
}

sdl2="$(cached sdl2 libsdl2)"
image="$(cached sdl2_image libsdl2-image)"
freetype="$(cached freetype freetype)"
ttf="$(cached sdl2_ttf libsdl2-ttf)"
mixer="$(cached sdl2_mixer libsdl2-mixer)"
box2d="$(cached box2d box2d)"
sodium="$(cached libsodium libsodium)"
sqlite="$(cached sqlite3 sqlite3)"
printf '%s\n' "$ttf" "$freetype" "$mixer" "$image" "$sdl2" "$box2d" "$sodium" "$sqlite"
