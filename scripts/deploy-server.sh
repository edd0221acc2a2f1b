#!/usr/bin/env bash
# Deploys deflect-server on this Debian 12 machine as docs/server.md ("Deployment") says, step by
# step and word for word: run as root from the repository once the server is built in build/.
# The suite runs it on a machine of its own (tests/server/deployment_test.cpp).
set -euo pipefail

apt-get install -y postgresql-15 nginx
install -m 0755 build/server/deflect-server /usr/local/bin/deflect-server
adduser --system --group --no-create-home deflect-server
install -d -o deflect-server -g deflect-server -m 0700 /etc/deflect-server
runuser -u deflect-server -- deflect-server make-key /etc/deflect-server/token.key

runuser -u postgres -- psql -v ON_ERROR_STOP=1 <<'SQL'
CREATE ROLE deflect_owner LOGIN;
CREATE ROLE deflect_server LOGIN;
CREATE ROLE deflect_replication LOGIN REPLICATION;
CREATE DATABASE deflect OWNER deflect_owner;
REVOKE ALL ON DATABASE deflect FROM PUBLIC;
GRANT CONNECT ON DATABASE deflect TO deflect_server;
SQL

pg_createcluster 15 replica
for cluster in main replica; do
    conf=/etc/postgresql/15/$cluster
    cat - $conf/pg_hba.conf > $conf/pg_hba.new <<'HBA'
# deflect: its servers, the schema's owner, the replica's stream
local   deflect       deflect_server        peer map=deflect
local   deflect       deflect_owner         peer map=deflect
local   replication   deflect_replication   peer map=deflect
HBA
    install -o postgres -g postgres -m 0640 $conf/pg_hba.new $conf/pg_hba.conf
    rm $conf/pg_hba.new
    cat >> $conf/pg_ident.conf <<'IDENT'
deflect   deflect-server   deflect_server
deflect   root             deflect_owner
deflect   postgres         deflect_replication
IDENT
done
pg_ctlcluster 15 main reload

rm -rf /var/lib/postgresql/15/replica
runuser -u postgres -- pg_basebackup -h /var/run/postgresql -p 5432 -U deflect_replication \
    -D /var/lib/postgresql/15/replica -R --checkpoint=fast
pg_ctlcluster 15 replica start
cat > /etc/postgresql/15/main/conf.d/deflect.conf <<'CONF'
synchronous_standby_names = '"15/replica"'
CONF
pg_ctlcluster 15 main reload

cat > /etc/deflect-server/migrate.toml <<'TOML'
database = "host=/run/postgresql port=5432 dbname=deflect user=deflect_owner"
token_key_file = "/etc/deflect-server/token.key"
TOML
deflect-server migrate --config /etc/deflect-server/migrate.toml --grant-to deflect_server

cat > /etc/deflect-server/a.toml <<'TOML'
listen = "127.0.0.1:8470"
database = "host=/run/postgresql port=5432 dbname=deflect user=deflect_server"
replica = "host=/run/postgresql port=5433 dbname=deflect user=deflect_server"
token_key_file = "/etc/deflect-server/token.key"
client_address_header = "X-Real-IP"
synchronous_replication = true
TOML
sed 's/8470/8471/' /etc/deflect-server/a.toml > /etc/deflect-server/b.toml
cat > /etc/systemd/system/deflect-server@.service <<'UNIT'
[Unit]
Description=deflect leaderboard and saved-game server %i
After=network.target postgresql.service

[Service]
User=deflect-server
ExecStart=/usr/local/bin/deflect-server serve --config /etc/deflect-server/%i.toml
ExecReload=/bin/kill -HUP $MAINPID
Restart=on-failure
LimitNOFILE=65536
NoNewPrivileges=yes
ProtectSystem=strict
ProtectHome=yes
PrivateTmp=yes
ReadOnlyPaths=/etc/deflect-server

[Install]
WantedBy=multi-user.target
UNIT
systemctl daemon-reload
systemctl enable --now deflect-server@a deflect-server@b

cat > /etc/nginx/sites-available/deflect <<'NGINX'
limit_req_zone $binary_remote_addr zone=players:10m rate=10r/m;
upstream deflect {
    server 127.0.0.1:8470;
    server 127.0.0.1:8471;
    keepalive 32;
}
server {
    listen 443 ssl http2;
    server_name scores.example.org;
    ssl_certificate     /etc/letsencrypt/live/scores.example.org/fullchain.pem;
    ssl_certificate_key /etc/letsencrypt/live/scores.example.org/privkey.pem;
    client_max_body_size 300k;
    proxy_http_version 1.1;
    proxy_set_header Connection "";
    proxy_set_header X-Real-IP $remote_addr;
    location = /metrics { return 404; }
    location = /v1/players { limit_req zone=players burst=5; proxy_pass http://deflect; }
    location / { proxy_pass http://deflect; }
}
NGINX
ln -sf /etc/nginx/sites-available/deflect /etc/nginx/sites-enabled/deflect
nginx -t
systemctl reload nginx
