#!/usr/bin/env bash
# Runs one test program under an X server of its own. The server picks a free display
# number itself (-displayfd), so several of these can start at the same moment, which
# xvfb-run -a cannot promise: it guesses a number and races the others for it.
# usage: run_under_xvfb.sh PROGRAM [ARG...]
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/lyrvane-xvfb.XXXXXX")
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/server.log" &
server=$!
stop() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$dir"
}
trap 'stop; exit 130' INT TERM
# The number arrives with its newline once the server accepts connections.
for _ in $(seq 300); do
  [ "$(wc -l <"$dir/display")" -ge 1 ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "run_under_xvfb.sh: the X server did not start:" >&2
    cat "$dir/server.log" >&2
    rm -rf "$dir"
    exit 1
  fi
  sleep 0.1
done
if ! grep -q $'^[0-9]\+$' "$dir/display"; then
  echo "run_under_xvfb.sh: the X server gave no display number in 30 s" >&2
  stop
  exit 1
fi
DISPLAY=":$(head -n1 "$dir/display")" "$@"
status=$?
stop
exit "$status"
