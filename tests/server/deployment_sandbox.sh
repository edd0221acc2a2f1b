#!/usr/bin/env bash
# deployment_sandbox.sh REPOSITORY SERVER-BINARY: runs scripts/deploy-server.sh, then
# scripts/failover-server.sh, on a machine of their own, and checks the deployment through its
# front door. Run as root. The machine is this one's programs and packages with fresh mount,
# network and process namespaces: /etc is a copy, /run, /var/log, /var/lib/postgresql,
# /var/lib/nginx and /usr/local start empty, and nothing outlives the run. It is the machine
# right after `apt-get install postgresql-15 nginx`: Debian's cluster 15/main made and started,
# nginx started with its default site (no systemd here: a small systemctl starts and reloads
# units the way systemd would), and a certificate for scores.example.org where certbot puts one.
# Prints "ok CHECK" for each check that held, "FAILED CHECK: ..." for the others.
set -euo pipefail

if [ -z "${DEFLECT_SANDBOX:-}" ]; then
  exec env DEFLECT_SANDBOX=1 unshare --mount --net --pid --fork --mount-proc --kill-child \
    bash "$0" "$@"
fi

# Nothing below may run on the machine itself: only as the first process of new namespaces.
if [ "$$" -ne 1 ]; then
  echo "deployment_sandbox.sh: not in namespaces of its own; refusing to touch this machine" >&2
  exit 1
fi
repository="$1"
binary="$2"
work="$(mktemp -d /tmp/deflect-deployment-XXXXXX)"
# The namespaces take the mounts and the processes with them; the scratch folder stays behind.
trap 'rm -rf "$work"' EXIT

mount --make-rprivate /
ip link set lo up
cp -a /etc "$work/etc"
rm -rf "$work"/etc/postgresql/15/* "$work/etc/nginx/sites-enabled/deflect"
mount --bind "$work/etc" /etc
for dir in /run /var/log /var/lib/postgresql /var/lib/nginx /usr/local; do
  mount -t tmpfs tmpfs "$dir"
done
# What the packages and the boot leave there.
install -d -o postgres -g postgres -m 2775 /run/postgresql
install -d -o root -g postgres -m 1775 /var/log/postgresql
install -d -o www-data -g adm -m 0755 /var/log/nginx
chown postgres:postgres /var/lib/postgresql
mkdir -p /usr/local/bin /usr/local/sbin "$work/units" "$work/bin"
pg_createcluster 15 main --start > /dev/null
nginx
mkdir -p /etc/letsencrypt/live/scores.example.org
certificate=/etc/letsencrypt/live/scores.example.org/fullchain.pem
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=scores.example.org \
  -addext subjectAltName=DNS:scores.example.org \
  -keyout /etc/letsencrypt/live/scores.example.org/privkey.pem -out "$certificate" 2> /dev/null
echo "127.0.0.1 scores.example.org" >> /etc/hosts

# apt-get: the packages are there already.
cat > "$work/bin/apt-get" << 'SHIM'
#!/usr/bin/env bash
for package in "$@"; do
  case "$package" in -*|install) continue ;; esac
  dpkg-query -W -f='${Status}' "$package" 2> /dev/null | grep -q "install ok installed" ||
    { echo "apt-get: $package is not installed here" >&2; exit 100; }
done
SHIM
# systemctl: a unit's ExecStart run as its User, ExecReload as SIGHUP, nginx as Debian's unit.
cat > "$work/bin/systemctl" << SHIM
#!/usr/bin/env bash
set -euo pipefail
units="$work/units"
SHIM
cat >> "$work/bin/systemctl" << 'SHIM'
start() {
  local unit="$1"
  local template="/etc/systemd/system/${unit%@*}@.service" instance="${unit#*@}"
  local user command
  user="$(sed -n 's/^User=//p' "$template")"
  command="$(sed -n 's/^ExecStart=//p' "$template" | sed "s/%i/$instance/g")"
  # setpriv, not runuser: the process started is the server itself, its MAINPID.
  setsid setpriv --reuid="$user" --regid="$user" --init-groups $command \
    > "$units/$unit.out" 2> "$units/$unit.err" < /dev/null &
  echo $! > "$units/$unit.pid"
  for _ in $(seq 200); do
    grep -q "event=listening" "$units/$unit.err" && return
    kill -0 "$(cat "$units/$unit.pid")" 2> /dev/null || break
    sleep 0.1
  done
  echo "systemctl: $unit did not start: $(cat "$units/$unit.err")" >&2
  exit 1
}
reload() {
  local unit="$1"
  if [ "$unit" = nginx ]; then nginx -s reload; return; fi
  local before
  before="$(grep -c "event=reload" "$units/$unit.err" || true)"
  kill -HUP "$(cat "$units/$unit.pid")"
  for _ in $(seq 200); do
    [ "$(grep -c "event=reload" "$units/$unit.err" || true)" -gt "$before" ] && return
    sleep 0.1
  done
  echo "systemctl: $unit did not reload" >&2
  exit 1
}
command="$1"
shift
case "$command" in
  daemon-reload) ;;
  enable) [ "$1" = --now ] && shift && for unit in "$@"; do start "$unit"; done ;;
  start) for unit in "$@"; do start "$unit"; done ;;
  reload) for unit in "$@"; do reload "$unit"; done ;;
  *) echo "systemctl: $command is not kept here" >&2; exit 1 ;;
esac
SHIM
chmod +x "$work/bin/apt-get" "$work/bin/systemctl"
export PATH="$work/bin:$PATH"

mkdir -p "$work/repository/build/server" "$work/repository/scripts"
cp "$binary" "$work/repository/build/server/deflect-server"
cp "$repository/scripts/deploy-server.sh" "$repository/scripts/failover-server.sh" \
  "$work/repository/scripts/"
cd "$work/repository"
scripts/deploy-server.sh > "$work/deploy.log" 2>&1 || { cat "$work/deploy.log"; exit 1; }
echo "ok deployed"

failed=0
check() {
  local name="$1"
  shift
  local output
  if output="$("$@" 2>&1)"; then echo "ok $name"; else echo "FAILED $name: $output"; failed=1; fi
}
front() {
  curl -sS --cacert "$certificate" -o "$work/body" -w '%{http_code}' "$@" \
    "https://scores.example.org${path}"
}
expect() {  # expect STATUS PATH [curl options]: the status, the body on stdout
  local status="$1"
  path="$2"
  shift 2
  local got
  got="$(front "$@")"
  cat "$work/body"
  [ "$got" = "$status" ] || { echo " (status $got, not $status)"; return 1; }
}
as_postgres() { runuser -u postgres -- psql -qAt -d deflect -c "$1"; }

check health expect 200 /v1/health
expect 201 /v1/players -X POST -H 'Content-Type: application/json' -d '{"name": "Mina"}' \
  > "$work/player" || true
token="$(sed -n 's/.*"token":"\([^"]*\)".*/\1/p' "$work/player")"
player="$(sed -n 's/.*"playerId":"\([^"]*\)".*/\1/p' "$work/player")"
check sign-up test -n "$token"
bearer=(-H "Authorization: Bearer $token")
as_postgres "UPDATE players SET created_at = now() - interval '1 day'" > /dev/null
check score expect 200 /v1/leaderboards/CgkIkP3v4dQLEAIQBw/scores -X POST "${bearer[@]}" \
  -H 'Content-Type: application/json' -d '{"score": 1234}'
check page-shows-the-score bash -c "$(declare -f front expect); certificate=$certificate \
  work=$work; expect 200 '/v1/leaderboards/CgkIkP3v4dQLEAIQBw/scores?span=daily&start=top' \
  -H 'Authorization: Bearer $token' | grep -q '\"score\":1234'"
check saved-game expect 200 /v1/saved-games/SaveData -X PUT "${bearer[@]}" --data-binary kept
check metrics-kept-from-the-public expect 404 /metrics
check metrics-on-the-machine bash -c "curl -sS http://127.0.0.1:8470/metrics | grep -q '^deflect_replica_up 1'"
# Four requests on one kept-alive connection: one nginx worker, which takes turns.
health="https://scores.example.org/v1/health"
curl -sS --cacert "$certificate" -o /dev/null -o /dev/null -o /dev/null -o /dev/null \
  "$health" "$health" "$health" "$health"
both_answered() {
  for _ in $(seq 100); do
    grep -q 'route=/v1/health' "$work/units/deflect-server@a.out" &&
      grep -q 'route=/v1/health' "$work/units/deflect-server@b.out" && return
    sleep 0.1
  done
  return 1
}
check both-servers-answered both_answered
check replica-streams-synchronously bash -c "runuser -u postgres -- psql -qAt \
  -c 'SELECT sync_state FROM pg_stat_replication' | grep -q sync"
check the-servers-role-cannot-drop bash -c "! setpriv --reuid=deflect-server \
  --regid=deflect-server --init-groups psql -h /run/postgresql -d deflect -U deflect_server \
  -c 'DELETE FROM players' 2> /dev/null"
check jit-is-off bash -c "as_postgres() { runuser -u postgres -- psql -qAt -d deflect -c \"\$1\"; };
  [ \"\$(as_postgres 'SHOW jit')\" = off ]"
check ban deflect-server ban --config /etc/deflect-server/migrate.toml "$player"
check unban deflect-server unban --config /etc/deflect-server/migrate.toml "$player"

scripts/failover-server.sh > "$work/failover.log" 2>&1 || { cat "$work/failover.log"; exit 1; }
echo "ok failed-over"
check health-after-failover expect 200 /v1/health
check sign-in-after-failover expect 200 /v1/sign-in -X POST "${bearer[@]}"
check saved-game-after-failover bash -c "$(declare -f front expect); certificate=$certificate \
  work=$work; expect 200 /v1/saved-games/SaveData -H 'Authorization: Bearer $token' |
  grep -qx kept"
check score-after-failover expect 200 /v1/leaderboards/CgkIkP3v4dQLEAIQBw/scores -X POST \
  "${bearer[@]}" -H 'Content-Type: application/json' -d '{"score": 2345}'
exit "$failed"
