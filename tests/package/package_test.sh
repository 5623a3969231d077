#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the Debian package. Builds it from a copy of the source tree with
# dpkg-buildpackage (as a user builds it from a clean checkout), checks it with
# lintian (no error, no warning), installs it with dpkg, runs the installed
# programs (--version, man -w, a working directory set up by the installed
# brevanto-setup, the installed brevanto in tmux up to its main menu, the
# installed bash completion in an interactive bash), removes it again and
# checks that nothing of it is left on the machine.
#
# Installing needs root; a machine that already has a brevanto package is left
# alone (the test would replace the user's own installation).
#
# Usage: package_test.sh SOURCE_DIR   (BREVANTO_JOBS: the build's parallel jobs)
set -euo pipefail

source_dir=$(cd "${1:?usage: package_test.sh SOURCE_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
socket_base="brevanto-package-$$"
socket="$socket_base-0"
. "$here/../e2e/tmux_helpers.sh"

if [ "$(id -u)" -ne 0 ]; then echo "skipped: installing a package needs root"; exit 0; fi
require_commands dpkg-buildpackage dh dpkg dpkg-deb lintian man tmux flock
# One package test at a time on a machine (several checkouts may run their tests at once).
exec 9>/run/lock/brevanto-package-test.lock
flock 9
if dpkg-query -W -f='${Status}' brevanto 2>/dev/null | grep -q 'ok installed'; then
  echo "skipped: a brevanto package is installed on this machine already"
  exit 0
fi

# dpkg with its output in a log; while another program holds dpkg's lock (an
# apt-get elsewhere on the machine), it tries again for up to two minutes.
run_dpkg() {
  local log=$1
  shift
  for _ in $(seq 120); do
    dpkg "$@" >"$log" 2>&1 && return 0
    grep -q 'lock' "$log" || return 1
    sleep 1
  done
  return 1
}

# The source tree as a clean checkout has it (the files git knows, as they are
# now, and new ones not ignored), without build folders; dpkg-buildpackage
# builds inside it and puts the packages beside it.
copy_source_tree() {
  local target=$1
  mkdir -p "$target"
  if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' path; do [ -e "$path" ] || [ -L "$path" ] && printf '%s\0' "$path"; done |
      tar --null -T - -cf -) | tar -C "$target" -xf -
  else
    tar -C "$source_dir" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$target" -xf -
  fi
}

installed=no
cleanup() {
  tmx kill-server >/dev/null 2>&1 || true
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket_base-"*
  [ "$installed" = yes ] && run_dpkg "$work/cleanup.log" --purge brevanto
  rm -rf "$work"
}
trap cleanup EXIT

# --- build and check the package ----------------------------------------------
copy_source_tree "$work/brevanto"
jobs=${BREVANTO_JOBS:-$(nproc)}
(cd "$work/brevanto" && dpkg-buildpackage -us -uc -b -j"$jobs" >"$work/build.log" 2>&1) ||
  { tail -60 "$work/build.log"; fail "dpkg-buildpackage failed"; }
deb=$(ls "$work"/brevanto_*.deb)
version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-deb -f "$deb" Package)" = brevanto ] || fail "wrong package name"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libncursesw6 libsodium23 libarchive13 libcsv3 libcairo2 fonts-dejavu-core; do
  grep -qF "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
dpkg-deb -c "$deb" | awk '{print $6}' | grep -qvE '^\./(usr(/|$)|$)' && fail "the package installs outside /usr"
# The program and its companions link what they use, and the test tools nothing.
grep -qE 'gtest|benchmark' <<<"$depends" && fail "Depends names a test library: $depends"
# lintian's findings: no error and no warning (its notes on German words it takes
# for misspelt English ones are of the level "info"); its own remarks go to the log.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian reports errors or warnings"; }
grep -E '^[WE]: ' "$work/lintian.log" && fail "lintian reports errors or warnings"

# --- install and use it ----------------------------------------------------------
installed=yes
run_dpkg "$work/dpkg.log" -i "$deb" || { cat "$work/dpkg.log"; fail "dpkg -i failed"; }
dpkg -L brevanto | sort >"$work/files"
for program in brevanto brevanto-setup brevanto-command brevanto-print brevanto-convert; do
  [ -x "/usr/bin/$program" ] || fail "/usr/bin/$program is not installed"
  out=$("/usr/bin/$program" --version) || fail "$program --version failed"
  [ "$out" = "$program $version" ] || fail "$program --version says: $out (the package is $version)"
  page=$(man -w "$program") || fail "man -w $program finds no page"
  [ "$page" = "/usr/share/man/man1/$program.1.gz" ] || fail "man -w $program gives $page"
  [ -f "/usr/share/bash-completion/completions/$program" ] || fail "no bash completion for $program"
done
for document in copyright changelog.gz README.md.gz; do
  [ -f "/usr/share/doc/brevanto/$document" ] || fail "no /usr/share/doc/brevanto/$document"
done
grep -qF 'License: GPL-3.0-or-later' /usr/share/doc/brevanto/copyright || fail "the copyright file names no GPL-3.0-or-later"
# The PDF renderer's and the CSV reader's libraries belong to their own programs only.
ldd /usr/bin/brevanto | grep -qE 'libcairo|libcsv|libfontconfig' && fail "brevanto links the companions' libraries"

printf 'geheim\n' | /usr/bin/brevanto-setup "$work/arbeit" >/dev/null || fail "installed brevanto-setup failed"
start_session "$work/arbeit" "/usr/bin/brevanto"
log_in geheim
key M-x
wait_for "EXIT=0"

# The installed completion in an interactive bash with bash-completion, found
# by the command's name when it is first completed.
if [ -r /usr/share/bash-completion/bash_completion ]; then
  printf '%s\n' '. /usr/share/bash-completion/bash_completion' 'PS1="bereit$ "' >"$work/bashrc"
  start_session "$work/arbeit" "bash --rcfile $work/bashrc -i"
  wait_for 'bereit$'
  key -l 'brevanto-convert export X.QMD --to '
  key Tab Tab
  wait_for textmaker
  key C-c
  key -l 'brevanto-print --pa'
  key Tab
  wait_for 'brevanto-print --paper '
fi

# --- remove it: nothing of it stays ------------------------------------------------
run_dpkg "$work/purge.log" --purge brevanto || { cat "$work/purge.log"; fail "dpkg --purge failed"; }
installed=no
dpkg-query -W brevanto >/dev/null 2>&1 && fail "the package is still known to dpkg"
while read -r path; do
  [ -d "$path" ] && continue  # shared directories such as /usr/bin stay
  [ -e "$path" ] && fail "left behind: $path"
done <"$work/files"
echo "package $version: built by dpkg-buildpackage, checked by lintian, installed, run and removed"
