#!/usr/bin/env bash
# Serves the built page (build-web/) on every address of this machine, so a phone on the same
# network can open it, with the compressed copies and headers any web server should give it
# (scripts/web/serve_page.py; docs/web.md has the same for nginx):  serve-web.sh [PORT]  (default 8000)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
port="${1:-8000}"
[ -f "$root/build-web/index.html" ] || { echo "no page yet: run scripts/build-web.sh" >&2; exit 1; }
echo "deflect: http://localhost:$port/ here; on a phone, http://<this machine's address>:$port/"
exec python3 "$root/scripts/web/serve_page.py" "$root/build-web" --port "$port"
