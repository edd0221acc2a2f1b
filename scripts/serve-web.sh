#!/usr/bin/env bash
# Serves the built page (build-web/) with Python's static server on every address of this
# machine, so a phone on the same network can open it:  serve-web.sh [PORT]  (default 8000)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
port="${1:-8000}"
[ -f "$root/build-web/index.html" ] || { echo "no page yet: run scripts/build-web.sh" >&2; exit 1; }
echo "deflect: http://localhost:$port/ here; on a phone, http://<this machine's address>:$port/"
exec python3 -m http.server "$port" --bind 0.0.0.0 --directory "$root/build-web"
