#!/usr/bin/env bash
# A private CUPS scheduler for the end-to-end print test: its own configuration, spool, logs and Unix
# socket inside the services folder, no network port, and one raw queue "quilbran-keep" (the default
# printer of this scheduler) whose device keeps each job's document as a file. The machine's own
# printers and /etc/cups are never touched; only the tested processes see this scheduler, through
# CUPS_SERVER in cups.env.
# Usage: cups.sh SERVICES_FOLDER   (leaves cups.pid and cups.env there)
# The configuration also holds a policy "password" for a queue that asks for a password.
set -euo pipefail
services=$1
if ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null; then
  echo "cups.sh: cupsd or lpadmin missing; the print test will be skipped" >&2
  exit 0
fi

root="$services/cups"
etc="$root/etc"
bin="$root/bin"
kept="$root/kept"
sock="$root/cups.sock"
mkdir -p "$etc/ppd" "$etc/ssl" "$bin/backend" "$root/spool/tmp" "$root/cache" "$root/state" "$root/log" "$kept"
chmod 0755 "$root" "$etc" "$bin" "$bin/backend"
chmod 0777 "$kept"

# Everything the scheduler runs comes from the system's CUPS, except the one backend written here.
for part in /usr/lib/cups/*; do
  name=$(basename "$part")
  [ "$name" = backend ] || ln -sfn "$part" "$bin/$name"
done

# keep:/folder -- writes the job's document to folder/job-ID.pdf, its job name to job-ID.title and
# the copies and options it was given to job-ID.options.
cat >"$bin/backend/keep" <<'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct keep "Unknown" "Keep the document as a file"'
  exit 0
fi
umask 022
dir=${DEVICE_URI#keep:}
out="$dir/job-$1"
if [ -n "${6:-}" ]; then cat "$6" >"$out.part"; else cat >"$out.part"; fi
printf '%s\n' "$3" >"$out.title"
printf 'copies=%s %s\n' "$4" "$5" >"$out.options"
mv "$out.part" "$out.pdf"
exit 0
BACKEND
chmod 0700 "$bin/backend/keep"  # owned by root and private: the scheduler runs it as root

cat >"$etc/cups-files.conf" <<CONF
ServerRoot $etc
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
ServerBin $bin
DataDir /usr/share/cups
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
FileDevice No
Sandboxing Relaxed
CONF

cat >"$etc/cupsd.conf" <<CONF
LogLevel info
Listen $sock
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
WebInterface No
PreserveJobHistory Yes
PreserveJobFiles No
MaxJobs 500
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
# For a queue that asks for a password before it takes a job (lpadmin -o printer-op-policy=password).
<Policy password>
  <Limit Create-Job Print-Job Print-URI Send-Document>
    AuthType Basic
    Require user quilbran-nobody
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

cupsd -f -c "$etc/cupsd.conf" -s "$etc/cups-files.conf" >"$root/log/cupsd.out" 2>&1 &
echo $! >"$services/cups.pid"

export CUPS_SERVER="$sock"
for _ in $(seq 100); do
  [ -S "$sock" ] && lpstat -r >/dev/null 2>&1 && break
  sleep 0.1
done
if ! lpstat -r >/dev/null 2>&1; then
  echo "cups.sh: the private scheduler did not start:" >&2
  cat "$root/log/cupsd.out" "$root/log/error_log" >&2 2>/dev/null || true
  exit 1
fi
# QUILBRAN_CUPS_NO_QUEUE=1: a scheduler without any queue, as on a fresh system.
if [ "${QUILBRAN_CUPS_NO_QUEUE:-0}" != 1 ]; then
  lpadmin -p quilbran-keep -E -v "keep:$kept" -D "QUILBRAN test queue"
  lpadmin -d quilbran-keep
fi

cat >"$services/cups.env" <<ENV
export CUPS_SERVER="$sock"
export QUILBRAN_CUPS_QUEUE="quilbran-keep"
export QUILBRAN_CUPS_KEPT="$kept"
export QUILBRAN_CUPS_LOG="$root/log"
ENV
