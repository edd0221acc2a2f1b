#!/usr/bin/env bash
# The built page's last steps, in its folder (cmake/web.cmake runs it after every build): the
# service worker named with the build's version (a digest of every file it keeps) and its file
# list, and gzip and brotli copies of every file a browser downloads, for a server to send in
# their place.
#   finish-page.sh BUILD-DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$1"
kept=(index.html page.js page.css manifest.webmanifest deflect.js deflect.wasm deflect.data
      icon-192.png icon-512.png)
version="$(cat "${kept[@]}" | sha256sum | cut -c1-16)"
files="$(printf "'%s', " "${kept[@]}")"
sed -e "s/@VERSION@/$version/" -e "s/@FILES@/${files%, }/" \
  "$here/../../platform/web/page/service-worker.js" > service-worker.js
for file in index.html page.js page.css manifest.webmanifest deflect.js deflect.wasm deflect.data \
            service-worker.js; do
  # Only when the file changed since its copies were made: brotli's best takes seconds.
  if [ ! -f "$file.br" ] || [ "$file" -nt "$file.br" ]; then
    gzip -9 -k -f -n "$file"
    brotli -q 11 -k -f "$file"
    # The file's own time, to the nanosecond: the server sends no copy older than its file.
    touch -r "$file" "$file.gz" "$file.br"
  fi
done
