#!/usr/bin/env bash
# The failover of docs/server.md ("Failover"), word for word: the primary stopped for good, the
# replica promoted, the servers pointed at it. Run as root, after scripts/deploy-server.sh.
set -euo pipefail

pg_ctlcluster 15 main stop -m immediate
pg_ctlcluster 15 replica promote
sed -i -e 's/port=5432/port=5433/' -e 's/^replica = .*/replica = ""/' \
    -e 's/^synchronous_replication = true/synchronous_replication = false/' \
    /etc/deflect-server/a.toml /etc/deflect-server/b.toml
systemctl reload deflect-server@a deflect-server@b
