# SPDX-License-Identifier: GPL-3.0-or-later
# Driving a window on an X server from outside the program, with xdotool and xclip: the tests'
# shell scripts source this file.

# Waits up to 15 s for a shown window titled $1 (xdotool matches titles regardless of case).
wait_window() {
  timeout 15 xdotool search --sync --onlyvisible --name "^$1\$" >/dev/null
}

# Gives the shown window titled $1 the keyboard focus and presses the keysyms $2... through XTest.
# The keys go to whatever has the focus, as a keyboard's do: a key sent to the window found by
# the search would have its release sent by XSendEvent once that window is gone (a key that
# closes a box), and the X server would repeat the key, held, until the next one.
press() {
  local title=$1
  shift
  timeout 30 xdotool search --onlyvisible --name "^$title\$" windowfocus --sync >/dev/null &&
    timeout 30 xdotool key --delay 1 "$@"
}

# The text that the CLIPBOARD holds, after a pause for the program to handle the keys pressed
# before.
clipboard_text() {
  sleep 0.3
  timeout 5 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null
}

# Owns the CLIPBOARD with $2, presses Ctrl+V in the window titled $1, and serves the request.
paste_text() {
  printf '%s' "$2" | xclip -i -selection clipboard -loops 1 -quiet >/dev/null 2>&1 &
  local server=$!
  sleep 0.2
  press "$1" ctrl+v
  for _ in $(seq 30); do kill -0 "$server" 2>/dev/null || break; sleep 0.05; done
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  return 0
}

# A folder of the test's own in $work, removed at the end together with the program $pid if it
# still runs, with a runtime folder in it so that Qt has nothing to say about a missing one.
test_workspace() {
  work=$(mktemp -d)
  pid=
  trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR=$work/runtime
}
