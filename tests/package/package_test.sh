#!/usr/bin/env bash
# End to end: the Debian package. Builds it with CPack from the build folder,
# checks it with lintian (no errors), installs it with dpkg, runs the installed
# programs (--version, man -w, a working directory set up by the installed
# brevanto-setup, the installed brevanto in tmux up to its main menu), removes
# it again and checks that nothing of it is left on the machine.
#
# Installing needs root; a machine that already has a brevanto package is left
# alone (the test would replace the user's own installation).
#
# Usage: package_test.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:?usage: package_test.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
socket_base="brevanto-package-$$"
socket="$socket_base-0"
. "$here/../e2e/tmux_helpers.sh"

if [ "$(id -u)" -ne 0 ]; then echo "skipped: installing a package needs root"; exit 0; fi
require_commands cpack dpkg dpkg-deb dpkg-shlibdeps lintian man tmux flock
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

installed=no
cleanup() {
  tmx kill-server >/dev/null 2>&1 || true
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket_base-"*
  [ "$installed" = yes ] && run_dpkg "$work/cleanup.log" --purge brevanto
  rm -rf "$work"
}
trap cleanup EXIT

# --- build and check the package ----------------------------------------------
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/brevanto_*.deb)
version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-deb -f "$deb" Package)" = brevanto ] || fail "wrong package name"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libncursesw6 libsodium23 libarchive13 libcsv3 libcairo2 fonts-dejavu-core; do
  grep -qF "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
dpkg-deb -c "$deb" | awk '{print $6}' | grep -qvE '^\./usr(/|$)' && fail "the package installs outside /usr"
# lintian's own remarks go to the log; errors fail the test, warnings are shown.
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian reports errors"; }
grep -E '^[WE]: ' "$work/lintian.log" || true

# --- install and use it ----------------------------------------------------------
installed=yes
run_dpkg "$work/dpkg.log" -i "$deb" || { cat "$work/dpkg.log"; fail "dpkg -i failed"; }
dpkg -L brevanto | sort >"$work/files"
for program in brevanto brevanto-setup brevanto-command brevanto-print brevanto-convert; do
  [ -x "/usr/bin/$program" ] || fail "/usr/bin/$program is not installed"
  out=$("/usr/bin/$program" --version) || fail "$program --version failed"
  [ "$out" = "$program ${version%-*}" ] || fail "$program --version says: $out"
  page=$(man -w "$program") || fail "man -w $program finds no page"
  [ "$page" = "/usr/share/man/man1/$program.1.gz" ] || fail "man -w $program gives $page"
done
[ -f /usr/share/doc/brevanto/copyright ] || fail "no copyright file"
# The PDF renderer's and the CSV reader's libraries belong to their own programs only.
ldd /usr/bin/brevanto | grep -qE 'libcairo|libcsv|libfontconfig' && fail "brevanto links the companions' libraries"

printf 'geheim\n' | /usr/bin/brevanto-setup "$work/arbeit" >/dev/null || fail "installed brevanto-setup failed"
start_session "$work/arbeit" "/usr/bin/brevanto"
log_in geheim
key M-x
wait_for "EXIT=0"

# --- remove it: nothing of it stays ------------------------------------------------
run_dpkg "$work/purge.log" --purge brevanto || { cat "$work/purge.log"; fail "dpkg --purge failed"; }
installed=no
dpkg-query -W brevanto >/dev/null 2>&1 && fail "the package is still known to dpkg"
while read -r path; do
  [ -d "$path" ] && continue  # shared directories such as /usr/bin stay
  [ -e "$path" ] && fail "left behind: $path"
done <"$work/files"
echo "package $version: built, checked by lintian, installed, run and removed"
