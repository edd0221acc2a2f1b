# Sourced by the web build scripts: Debian's own sources of the libraries the page links.

# Adds deb-src lines beside each deb line of the system's sources, once, and refreshes the lists.
ensure_source_lists() {
  if apt-get source --print-uris -qq libsodium > /dev/null 2>&1; then return; fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  local list=/etc/apt/sources.list.d/deflect-sources.sources
  echo "Adding Debian source lists: $list"
  local sources=(/etc/apt/sources.list.d/*.sources)
  if [ -e "${sources[0]}" ]; then
    # Deb822 files: every stanza again, as deb-src.
    for file in "${sources[@]}"; do
      sed -n '/^Types:/s/.*/Types: deb-src/p; /^Types:/!p' "$file"
      echo
    done | $sudo tee "$list" > /dev/null
  else
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list |
      $sudo tee /etc/apt/sources.list.d/deflect-sources.list > /dev/null
  fi
  $sudo apt-get update -q
}

# The version of the source package that apt would fetch.
source_version() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1
}

# Unpacks source package $1 into directory $2 (made new) and prints the unpacked tree's path.
fetch_source() {
  local package="$1" into="$2"
  rm -rf "$into"
  mkdir -p "$into"
  (cd "$into" && apt-get source -q --only-source "$package" > fetch.log 2>&1) || {
    cat "$into/fetch.log" >&2
    return 1
  }
  find "$into" -mindepth 1 -maxdepth 1 -type d | head -n 1
}
