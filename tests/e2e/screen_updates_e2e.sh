#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end: the real program on a pseudo-terminal under TERM=xterm-256color,
# tmux-256color, screen and linux, read by pyte, an independent terminal
# emulator. After highlight moves through the menus the screen that the
# updates built must look exactly like the same state drawn in full, with the
# highlighted item in yellow on black and the border untouched.
#
# Usage: screen_updates_e2e.sh BIN_DIR
set -euo pipefail

bin=$(cd "${1:?usage: screen_updates_e2e.sh BIN_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
# Debian's own Python, which python3-pyte is installed for.
python=/usr/bin/python3
if ! "$python" -c 'import pyte' 2>/dev/null; then
  echo "skipped: python3-pyte is not installed"
  exit 0
fi

password=geheim
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for term in xterm-256color tmux-256color screen linux; do
  rm -rf "$work"/* "$work"/.[!.]* 2>/dev/null || true
  echo "$password" | "$bin/brevanto-setup" "$work" >/dev/null
  "$python" "$here/screen_reader.py" "$bin" "$term" "$password" "$work"
done
