#!/bin/bash
# zelkdesk under a virtual display: start-up without its catalogue, a start
# script whose command and error lines show in their colours, typed and pasted
# lines, the history and configuration written at close, and the confirmation
# asked when closing while the kernel computes. Every wait is bounded.
# Usage: window_test.sh <zelkdesk> <build tree>
source "$(dirname "$0")/xvfb_lib.sh"

# ---- a missing catalogue: the error box, then the program ends ----
mkdir -p "$work/empty/share"
ZELKDIR=$work/empty/ "$desk" >"$work/k1.log" 2>&1 &
pid=$!
if wait_for $patience has_window '^Error$'; then
  xdotool windowactivate --sync "$(window '^Error$')" key Return
  wait_for $patience exited $pid || fail "the program goes on without its catalogue"
else
  fail "no error box without the catalogue"
fi
kill $pid 2>/dev/null

# ---- start-up with a start script, typed and pasted lines, close ----
export ZELKDIR=$tree/
cd "$work"
cat >start.t <<'T'
a = (1+x)^2;
! "touch start.mark";
b = 1/0;
T
desk_start k3.log start.t
wait_for $patience test -e start.mark || fail "the start script did not run"
# the error of the start script comes after the marker: give it its prompt
typeline '! "touch ready.mark";'
wait_for $patience test -e ready.mark || fail "a typed line did not run"
# the lines are drawn once the kernel's output reaches the frame
wait_for $patience more_of '0,0,255' 50 || fail "no command line in blue"
wait_for $patience more_of '255,0,0' 50 || fail "no error line in red"

# history browsing: Up brings back the last line, which runs again
rm -f ready.mark
again "Up Return" test -e ready.mark || fail "Up did not bring back the last line"

# help at a word opens the help pane from the help book
run_line help 'help subst; ! "touch helped.mark";' || fail "help at a word did not run"
wait_for $patience test -e helped.mark || fail "the line after help did not run"
wait_for $patience window_settled || fail "the window keeps changing after help"
xdotool windowactivate --sync "$win"

# a pasted text of three lines: the first two run, the last stays typed
printf '! "touch p1.mark";\n! "touch p2.mark";\nleft_typed' | xclip -selection clipboard
again ctrl+v test -e p2.mark || fail "the pasted lines did not run"
test -e p1.mark || fail "the first pasted line did not run"

# the three side panes from the Windows menu (the third menu)
for n in 1 2 3; do
  import -window "$win" panes.png
  xdotool key F10 Right Right
  for i in $(seq $n); do xdotool key Down; done
  xdotool key Return
  wait_for $patience changed_from panes.png || fail "item $n of the Windows menu shows no pane"
  wait_for $patience window_settled || fail "the window keeps changing after item $n of the Windows menu"
done
import -window root shot2.png

# closing writes the layout, the preferences and the history
again ctrl+q exited $pid || fail "Ctrl+Q did not end the program"
config=$HOME/.ZELKDESK
for key in WIDTH_frame HEIGHT_frame WORKSPACE_frame ShowHISTCMD_frame CommandLineColor_r Language; do
  grep -q "^$key=" "$config" 2>/dev/null || fail "$key not in $config"
done
for key in ShowSTACKVAR_frame ShowHISTCMD_frame ShowLISTMACRO_frame ShowHELP_frame; do
  grep -q "^$key=1" "$config" 2>/dev/null || fail "$key is not 1 after the panes were opened"
done
history=$HOME/.local/share/zelk/history.zelkdesk
for line in '! "touch ready.mark";' '! "touch p1.mark";' '! "touch p2.mark";'; do
  grep -qxF "$line"$'\r' "$history" 2>/dev/null || fail "history misses: $line"
done
grep -q left_typed "$history" && fail "the unfinished pasted line was run"
kill $pid 2>/dev/null

# ---- closing while the kernel computes asks first ----
"$desk" >"$work/k7.log" 2>&1 &
pid=$!
wait_for $patience has_window '^ZELK DESK$' || fail "the main window does not appear again"
win=$(window '^ZELK DESK$')
xdotool windowactivate --sync "$win"
# the panes are back: a click in the middle gives the console the keyboard,
# again before every try (a click while the window is still busy is lost)
to_console() { xdotool windowactivate --sync "$win" && xdotool mousemove --window "$win" 450 330 click 1; }
run_line_at to_console busy 's = 0$ for j = 1 to 100000000 { s = s + j$ };' || fail "the long loop did not start"
if again ctrl+q has_window '^Quitter$'; then
  xdotool windowactivate --sync "$(window '^Quitter$')" key Return
  wait_for $patience exited $pid || fail "Yes did not close the program"
# the panes came back with the restart, and are written again at this close
for key in ShowSTACKVAR_frame ShowHISTCMD_frame ShowLISTMACRO_frame ShowHELP_frame; do
  grep -q "^$key=1" "$config" 2>/dev/null || fail "$key did not come back after a restart"
done
else
  fail "no confirmation when closing during a computation"
fi
kill -9 $pid 2>/dev/null

finish "zelkdesk window checks passed"
