#!/bin/bash
# zelkdesk's script editor under a virtual display: a page opened with Ctrl+E
# colours what is typed, F9 sets and removes the margin's breakpoint, and the
# step debugger stops, steps, continues and stops the run with its line
# marked; after a debug run neither the editor's run nor the console stops,
# and the page without a file ran where the user's _path stays; quitting
# asks whether to save the typed page.
# Every wait is bounded; the screen is compared with itself, never timed.
# Usage: window_editor_test.sh <zelkdesk> <build tree>
source "$(dirname "$0")/xvfb_lib.sh"
export TMPDIR=$work/tmp ZELKDIR=$tree/
mkdir -p "$TMPDIR"
cd "$work"

count() { pixels "$1" "$2"; }
# the top of the debugger's cyan band, or nothing without one
band_top() {
  shot band.png
  convert band.png -fill black +opaque 'rgb(0,255,255)' -format '%@' info: 2>/dev/null |
    awk -F'[x+]' '$1 > 0 && $2 > 0 { print $4 }'
}
has_band() { [ -n "$(band_top)" ]; }
no_band() { [ -z "$(band_top)" ]; }
band_below() {
  local t
  t=$(band_top)
  [ -n "$t" ] && [ "$t" -gt "$1" ]
}

desk_start k1.log
xdotool mousemove --window "$win" 450 150 click 1
mkdir -p keep
run_line up '_path = "keep"$' || fail "the console does not run a line"

# ---- Ctrl+E: a page whose text takes the keyboard; colours as typed ----
xdotool key ctrl+e
# the empty page: the console's lines are blue, nothing else has the colours
# but the tool bar's breakpoint; the one red thing is the page's breakpoint
# tool, a disc of 16 pixels, drawn once the page is up
red_is_tool() {
  shot before.png
  convert before.png -fill black +opaque 'rgb(255,0,0)' -format '%@' info: 2>/dev/null |
    awk -F'[x+]' '{ exit !($1 > 0 && $1 <= 16 && $2 > 0 && $2 <= 16) }'
}
wait_for $patience red_is_tool || fail "no page, or red other than its breakpoint tool, before anything was typed"
wait_for $patience window_settled || fail "the window keeps changing after Ctrl+E"
shot before.png
green0=$(count before.png '0,255,0')
red0=$(count before.png '255,0,0')
blue0=$(count before.png '0,0,255')
[ "$green0" -eq 0 ] || fail "green before anything was typed"
xdotool type --delay 30 'x = sin(y); /* note */ s = "txt";'
xdotool key Return
xdotool type --delay 30 '! "touch ran.mark";'
# glyphs are smoothed at their edges: a few pixels of each colour are exact
wait_for $patience more_of '0,255,0' 10 || fail "no string in green"
wait_for $patience more_of '255,0,0' $((red0 + 5)) || fail "no comment in red"
wait_for $patience more_of '0,0,255' $((blue0 + 2)) || fail "no keyword in blue"
shot typed.png
red1=$(count typed.png '255,0,0')

# ---- F9 on the caret's line: the red marker in the margin, then none ----
xdotool key F9
wait_for $patience more_of '255,0,0' $((red1 + 100)) || fail "F9 put no breakpoint marker"
xdotool key F9
wait_for $patience no_more_than '255,0,0' $((red1 + 20)) || fail "F9 again left the marker"

# ---- F5: stops before the first statement; F5 continues to the end ----
rm -f ran.mark
xdotool key F5
wait_for $patience has_band || fail "F5 did not stop with the line marked"
top1=$(band_top)
test -e ran.mark && fail "the script ran past the stop"
xdotool key F5
wait_for $patience test -e ran.mark || fail "F5 at the stop did not continue to the end"
wait_for $patience no_band || fail "the band stays after the run"

# ---- F11 steps (the band moves down), Shift+F5 stops the run ----
rm -f ran.mark
xdotool key F5
wait_for $patience has_band || fail "the second debug run did not stop"
# the first line holds two statements: step until the band is on the next
for try in 1 2 3 4; do
  xdotool key F11
  wait_for 30 band_below "${top1:-0}" && break
done
band_below "${top1:-0}" || fail "F11 did not step to the next line"
test -e ran.mark && fail "a step ran the statement it stopped before"
xdotool key shift+F5
wait_for $patience no_band || fail "Shift+F5 left the band"

# ---- after the debug runs: Ctrl+F5 and the console run without stops ----
xdotool key ctrl+F5
wait_for $patience test -e ran.mark || fail "Ctrl+F5 did not run the script through"
no_band || fail "Ctrl+F5 stopped in the debugger"
test -e ran.mark || fail "the stopped statement ran"
xdotool mousemove --window "$win" 450 150 click 1
run_line after 'z = 2;' || fail "a console line stopped after the debug run"
no_band || fail "the console's line stopped in the debugger"
# the page has no file: its runs left the user's _path, where a save lands
run_line saved 's = 3$ saveidentificateur(s)$' || fail "the console does not save"
wait_for 30 test -e keep/s.zlk || fail "after the page's runs a save does not land in the user's _path: $(ls -R)"

# Ctrl+Q while the kernel still ends the last line asks whether to quit: No,
# and Ctrl+Q again; a kernel that stays busy has kept a run going
if ! ask ctrl+q 'Fermer le script' && has_window '^Quitter$'; then
  fail "the kernel was still busy at the end"
  xdotool windowactivate --sync "$(window '^Quitter$')" key Return
fi
# the typed page was never saved: the question whether to save it, No (two
# buttons before the default Yes; again while the question stays, since keys
# that come before it has the focus are lost)
if wait_for $patience has_window '^Fermer le script$'; then
  end=$(deadline)
  while before "$end" && has_window '^Fermer le script$'; do
    xdotool windowactivate --sync "$(window '^Fermer le script$')" key shift+Tab shift+Tab space
    wait_for 10 exited $pid && break
  done
else
  fail "quitting does not ask whether to save the typed page"
fi
wait_for $patience exited $pid || fail "Ctrl+Q did not end the program"
kill -9 $pid 2>/dev/null

finish "zelkdesk editor checks passed"
