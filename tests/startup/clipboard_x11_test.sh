#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copy and paste through the real X clipboard, read and served by another process: Ctrl+C
# after "1 2 × 3 +" gives "36+"; a paste of " 12.5 " types 12.5; a paste of "1,5" types
# nothing. After a WM_TAKE_FOCUS stamped 5 s ahead of the server, Ctrl+C still copies; after
# one stamped by a table of offsets, a copy is pasteable at once or reported as failed.
#   clipboard_x11_test.sh CALCULATOR XDRIVE      (run under tests/support/with_xvfb.sh)
set -u
calc=$1
xdrive=$2
source "$(dirname "$0")/../support/x11_drive.sh"
work=$(mktemp -d)
"$calc" >"$work/stdout" 2>"$work/stderr" &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$work"' EXIT
status=0
expect() {  # WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "$1: '$3', not '$2'" >&2
    status=1
  else
    echo "$1: '$3'"
  fi
}
wait_window Calculator || exit 1
press Calculator 1 2 KP_Multiply 3 KP_Add ctrl+c
expect "copy after 1 2 × 3 +" "36+" "$(clipboard_text)"
press Calculator Escape
paste_text Calculator " 12.5 "
press Calculator ctrl+c
expect "paste of ' 12.5 ', then copy" "12.5" "$(clipboard_text)"
paste_text Calculator "1,5"
press Calculator ctrl+c
expect "paste of '1,5', then copy" "12.5" "$(clipboard_text)"
paste_text Calculator "×2"
press Calculator Return ctrl+c
expect "paste of '×2', Return, copy" "25" "$(clipboard_text)"
# A window manager's WM_TAKE_FOCUS from the future: Qt's clock runs ahead of the server's.
# Another program owns the clipboard meanwhile, so that a copy the server ignored shows.
press Calculator Escape 7
"$xdrive" Calculator take-focus-ahead
printf 'another program' | timeout 20 xclip -i -selection clipboard >/dev/null 2>&1
sleep 0.2
press Calculator 8 ctrl+c
expect "copy after a WM_TAKE_FOCUS 5 s ahead" "78" "$(clipboard_text)"
press Calculator 9 ctrl+c
expect "the next copy" "789" "$(clipboard_text)"
expect "standard output" "" "$(cat "$work/stdout")"

# A table: a WM_TAKE_FOCUS stamped behind or ahead of the server by each offset, the clipboard
# owned before by another program or by the calculator itself (the case where the owner alone
# does not tell a copy that took). Each copy must at once be what xclip and a GTK 3 program
# paste, or be reported as failed.
gtk_paste() {
  timeout 5 /usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk
print(Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).wait_for_text() or "", end="")' 2>/dev/null
}
n=0
for offset in -5000 1000 5000 60000 2147483647; do
  for before in another itself; do
    n=$((n + 1))
    press Calculator Escape 4 "$((n % 10))"
    if [ "$before" = another ]; then
      printf 'another program' | timeout 20 xclip -i -selection clipboard >/dev/null 2>&1
      sleep 0.2
    else
      press Calculator ctrl+c
      sleep 0.1
    fi
    : > "$work/stdout"
    "$xdrive" Calculator "take-focus-ahead:$offset"
    press Calculator 6 ctrl+c
    sleep 0.1
    copied=$(timeout 5 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null)
    gtk=$(gtk_paste)
    want="4$((n % 10))6"
    if grep -q "^Copy failed" "$work/stdout"; then
      echo "WM_TAKE_FOCUS $offset ms, owned before by $before: reported as failed"
    elif [ "$copied" = "$want" ] && [ "$gtk" = "$want" ]; then
      echo "WM_TAKE_FOCUS $offset ms, owned before by $before: xclip and GTK 3 paste '$want'"
    else
      echo "WM_TAKE_FOCUS $offset ms, owned before by $before: xclip '$copied', GTK 3 '$gtk', not '$want', and no failure said" >&2
      status=1
    fi
  done
done
exit $status
