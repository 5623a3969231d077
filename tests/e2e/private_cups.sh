# SPDX-License-Identifier: GPL-3.0-or-later
# A CUPS scheduler of the test's own, sourced by the end-to-end scripts: its
# own configuration, spool and logs in a directory, a loopback port of its
# own, and one raw queue whose backend keeps every job it gets as a file. No
# system queue or system configuration is touched.
#
#   start_private_cups DIR   sets cups_server (host:port), cups_queue, cups_jobs,
#                            cups_titles (the title of job N in the file N there)
#   cups_job_files           the job files received so far, in job order
#   stop_private_cups        ends the scheduler (by its own process id)

cups_pid=""

# A free loopback port: one that nothing answers on.
free_port() {
  local port
  for _ in $(seq 50); do
    port=$((20000 + RANDOM % 30000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

start_private_cups() {
  local dir=$1 port user group
  port=$(free_port) || fail "no free port for cupsd"
  mkdir -p "$dir"/{spool,cache,state,log,tmp,jobs,titles,serverbin/backend}
  # The scheduler runs its backends as lp when it runs as root.
  if [ "$(id -u)" -eq 0 ]; then user=lp; group=lp; else user=$(id -un); group=$(id -gn); fi
  chmod 755 "$dir"
  chown "$user:$group" "$dir/jobs" "$dir/titles" "$dir/tmp"
  ln -s /usr/lib/cups/filter "$dir/serverbin/filter"
  ln -s /usr/lib/cups/daemon "$dir/serverbin/daemon"
  cat >"$dir/serverbin/backend/capture" <<BACKEND
#!/bin/sh
# Without arguments: tell the scheduler what this backend is.
if [ \$# -eq 0 ]; then echo 'direct capture "Unknown" "Test capture"'; exit 0; fi
# The job's bytes come in argument 6, or on standard input; each job becomes
# the file jobs/<job id>, complete when it appears; its title (argument 3)
# goes into titles/<job id>.
printf '%s' "\$3" >"$dir/titles/\$(printf '%06d' "\$1")"
if [ -n "\$6" ]; then cat "\$6"; else cat; fi >"$dir/jobs/.incoming-\$1" || exit 1
mv "$dir/jobs/.incoming-\$1" "$dir/jobs/\$(printf '%06d' "\$1")"
BACKEND
  chmod 755 "$dir/serverbin/backend/capture"
  cat >"$dir/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
WebInterface No
DefaultAuthType None
LogLevel info
Browsing No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
  cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
ServerBin $dir/serverbin
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap $dir/printcap
User $user
Group $group
CONF
  cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
  cups_pid=$!
  cups_server="127.0.0.1:$port"
  cups_queue=brevanto
  cups_jobs="$dir/jobs"
  cups_titles="$dir/titles"
  for _ in $(seq 100); do
    lpstat -h "$cups_server" -r 2>/dev/null | grep -q "scheduler is running" && break
    kill -0 "$cups_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! lpstat -h "$cups_server" -r 2>/dev/null | grep -q "scheduler is running"; then
    cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
    fail "the private cupsd did not start"
  fi
  lpadmin -h "$cups_server" -p "$cups_queue" -E -v capture:/brevanto -m raw 2>/dev/null ||
    fail "lpadmin could not make the raw queue"
}

cups_job_files() { ls "$cups_jobs" 2>/dev/null | sort; }

stop_private_cups() {
  if [ -n "$cups_pid" ]; then
    kill "$cups_pid" 2>/dev/null || true
    wait "$cups_pid" 2>/dev/null || true
    cups_pid=""
  fi
}
