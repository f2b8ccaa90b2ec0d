#!/bin/bash
# zelkdesk's script files under a virtual display: File, open a script (an
# 8-bit file with CR LF line ends), edit it, save it (its bytes keep their
# encoding and line ends), run it and profile it from the File menu and see
# its output in the console; run the caret's line (F7), the selection (F6,
# and from the Script menu) and debug the selection (Shift+F6); a modified
# page asks before it closes and on the way out, where a new page is saved
# under a name; the recent scripts open it again after a restart. A line
# typed and a File-menu run while the kernel computes wait for it.
# Every wait is bounded; nothing is timed.
# Usage: window_files_test.sh <zelkdesk> <build tree>
source "$(dirname "$0")/xvfb_lib.sh"
export TMPDIR=$work/tmp ZELKDIR=$tree/
mkdir -p "$TMPDIR" "$work/scripts"
cd "$work"
s=$work/scripts/s.t
printf '/* caf\xe9 */\r\nmsg "from_the_file";\r\n! "touch line.mark";\r\n! "touch sel.mark";\r\n' > "$s"

clipboard() { xclip -o -selection clipboard 2>/dev/null; }
# the console's whole text: Edit, Select all, then Edit, Copy
console_has() {
  xdotool mousemove --window "$win" 450 150 click 1
  printf 'none' | xclip -selection clipboard
  xdotool key F10 Right Down Down Down Return
  xdotool key F10 Right Down Return
  wait_for 10 clipboard_changed || return 1
  [[ "$(clipboard)" == *"$1"* ]]
}
clipboard_changed() { [ "$(clipboard)" != none ]; }
start_desk() {
  desk_start "$1"
  xdotool mousemove --window "$win" 450 150 click 1
  step "$1"
}
step() {
  xdotool mousemove --window "$win" 450 150 click 1
  run_line "$1" "" || fail "the marker line $1 did not run"
}
# menu <n> [<menu>]: the nth item of the nth menu (File by default), from
# the console (F10 opens no menu from the editor's text, which takes it)
menu() {
  xdotool mousemove --window "$win" 450 150 click 1
  local k=(F10)
  for i in $(seq 2 "${2:-1}"); do k+=(Right); done
  for i in $(seq "$1"); do k+=(Down); done
  xdotool key "${k[@]}" Return
}
# menu_to <n> <menu> <command...>: the menu's item, again while the command
# does not come true (keys sent while a menu opens under load are lost)
menu_to() {
  local n=$1 m=$2 end
  shift 2
  end=$(deadline)
  while before "$end"; do
    xdotool key Escape
    menu "$n" "$m"
    wait_for 20 "$@" && return 0
  done
  return 1
}
# the debugger's cyan band on the screen
has_band() {
  import -window root band.png
  [ "$(pixels band.png '0,255,255')" -gt 100 ]
}
no_band() { ! has_band; }
same_bytes() { cmp -s "$1" "$2"; }
# on_line <caret keys> <key> <command...>: in the editor's page, the caret
# moved from the top, then the key; again while the command does not come
# true (a click or key sent while the frame is busy is lost)
on_line() {
  local caret=$1 key=$2 end
  shift 2
  end=$(deadline)
  while before "$end"; do
    xdotool mousemove --window "$win" 200 560 click 1
    xdotool key ctrl+Home $caret
    xdotool key "$key"
    wait_for 30 "$@" && return 0
  done
  return 1
}
# the selection of the script's fourth line, the one that touches sel.mark
sel_line="Down Down Down Home shift+End"
# the focused page's whole text (Select all, Copy) holds <text>; "exact"
# as a second argument asks for nothing else
page_holds() {
  printf 'none' | xclip -selection clipboard
  xdotool key ctrl+a ctrl+c
  wait_for 20 clipboard_changed || return 1
  if [ "${2:-}" = exact ]; then [ "$(clipboard)" = "$1" ]; else [[ "$(clipboard)" == *"$1"* ]]; fi
}
# append_line <text>: a new last line in the editor's page, typed again
# while the page does not hold it (keys are lost under load)
append_line() {
  local end
  end=$(deadline)
  while before "$end"; do
    xdotool mousemove --window "$win" 200 560 click 1
    xdotool key ctrl+End Return
    xdotool type --delay 20 "$1"
    page_holds "$1" && return 0
  done
  return 1
}
# new_page <text>: a new page (Ctrl+E) holding the text alone; keys typed
# before the page takes the keyboard go elsewhere, so while it does not
# hold the text, the text replaces what it holds
new_page() {
  xdotool key ctrl+e
  local end
  end=$(deadline)
  while before "$end"; do
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    page_holds "$1" exact && return 0
  done
  return 1
}
# answer <caption> <key> <command...>: the question takes the key, again
# while it stays open and the command does not come true
answer() {
  local caption=$1 key=$2 w end
  shift 2
  end=$(deadline)
  while before "$end"; do
    w=$(window "^$caption\$")
    [ -n "$w" ] && xdotool windowactivate --sync "$w" key "$key"
    wait_for 20 "$@" && return 0
  done
  return 1
}

start_desk k1.log

# ---- File, open a script (4th item); edit it; File, save (5th item) ----
menu_to 4 1 has_window '^Choisir un fichier$' || fail "File, open a script shows no chooser"
choose 'Choisir un fichier' "$s"
xdotool key ctrl+End Return
xdotool type --delay 20 'msg "edited_line";'
printf '/* caf\xe9 */\r\nmsg "from_the_file";\r\n! "touch line.mark";\r\n! "touch sel.mark";\r\nmsg "edited_line";\r\n' > want.t
menu_to 5 1 same_bytes "$s" want.t || fail "the saved file is not its bytes plus the edit: $(od -c "$s" | head -5)"

# ---- File, run a script (1st item): its output in the console ----
menu_to 1 1 has_window '^Choisir un fichier$' || fail "File, run a script shows no chooser"
choose 'Choisir un fichier' "$s"
wait_for $patience console_has "edited_line" || fail "the script run from the File menu shows no output in the console"
console_has "from_the_file" || fail "the first lines of the script did not run"

# ---- while the kernel computes: a line typed and a File-menu run wait for
# it, then run in their order ----
step before_busy
rm -f busy.mark typed.mark ran.mark release.t
r=$work/scripts/r.t
printf '! "touch ran.mark";\r\n' > "$r"
xdotool mousemove --window "$win" 450 150 click 1
# the statement computes until the test lets it end
typeline '! "touch busy.mark"; r = 0$ while (r == 0) do { pause(1)$ try { include release.t; } catch { }; };'
wait_for $patience test -e busy.mark || fail "the long statement did not start"
typeline '! "touch typed.mark";'
menu_to 1 1 has_window '^Choisir un fichier$' || fail "File, run a script shows no chooser while the kernel computes"
choose 'Choisir un fichier' "$r"
[ -e typed.mark ] || [ -e ran.mark ] && fail "a statement ran while the kernel computed"
echo 'r = 1$' > release.t
wait_for $patience test -e typed.mark || fail "the line typed while the kernel computed was lost"
wait_for $patience test -e ran.mark || fail "the File-menu run asked for while the kernel computed did nothing"
[ ran.mark -nt typed.mark ] || [ ! ran.mark -ot typed.mark ] || fail "the File-menu run came before the line typed first"
step after_busy

# ---- File, profile (2nd item): the report pane names the script ----
step before_profile
menu_to 2 1 has_window '^Choisir un fichier$' || fail "File, profile shows no chooser"
choose 'Choisir un fichier' "$s"
wait_for $patience has_window "^Profil : $s\$" || fail "no profile report of the script"
xdotool windowactivate --sync "$win"

# ---- F7 runs the caret's line, F6 and the Script menu the selection ----
step before_keys
rm -f line.mark sel.mark
on_line "Down Down" F7 test -e line.mark || fail "F7 did not run the caret's line"
step after_line
on_line "$sel_line" F6 test -e sel.mark || fail "F6 did not run the selection"
test -e line.mark || fail "line.mark went"
step after_selection
rm -f sel.mark
xdotool mousemove --window "$win" 200 560 click 1
xdotool key ctrl+Home $sel_line
# the Script menu is the fourth; Run the selection its second item
menu_to 2 4 test -e sel.mark || fail "the Script menu did not run the selection"
step after_menu_selection

# ---- Shift+F6: the selection stops before its statement, F5 goes on ----
rm -f sel.mark
on_line "$sel_line" shift+F6 has_band || fail "Shift+F6 did not stop on the selection's line"
test -e sel.mark && fail "the debugged selection ran past its stop"
xdotool key F5
wait_for $patience test -e sel.mark || fail "F5 did not continue the debugged selection"
wait_for $patience no_band || fail "the band stays after the debugged selection"

# ---- a modified page asks before it closes: Cancel keeps it, Yes saves ----
step before_close
append_line 'z = 1;' || fail "the page does not take the typed line"
ask ctrl+w 'Fermer le script' || fail "closing a modified page does not ask"
answer 'Fermer le script' Escape no_window '^Fermer le script$' || fail "Cancel does not close the question"
grep -q 'z = 1;' "$s" && fail "Cancel saved the page"
xdotool mousemove --window "$win" 200 560 click 1
ask ctrl+w 'Fermer le script' || fail "the page kept by Cancel does not ask again"
answer 'Fermer le script' Return grep -q 'z = 1;' "$s" || fail "Yes did not save the page"
tail -c 8 "$s" | od -c | grep -q '\\r' || fail "the saved page lost its CR LF line ends"

# ---- a new modified page on the way out: Yes asks for its name ----
step before_new
new_page '! "touch new.mark";' || fail "a new page does not take the typed line"
ask ctrl+q 'Fermer le script' || fail "quitting with a modified page does not ask"
answer 'Fermer le script' Return has_window '^Enregistrer le script sous$' || fail "Yes asks for no name"
choose 'Enregistrer le script sous' "$work/scripts/new.t"
wait_for $patience exited $pid || fail "the program did not end after the page was saved"
kill -9 $pid 2>/dev/null
grep -q 'touch new.mark' "$work/scripts/new.t" 2>/dev/null || fail "Save as did not write the new page"
config=$HOME/.ZELKDESK
grep -q "^\[RecentScripts\]" "$config" || fail "no recent scripts in $config"
grep -q "^file1=$work/scripts/new.t" "$config" || fail "the last script saved is not the first recent one"
grep -q "=$s\$" "$config" || fail "the opened script is not among the recent ones"

# ---- after a restart: File, recent scripts (8th item), the first ----
start_desk k2.log
rm -f new.mark
recent_runs() {
  local end
  end=$(deadline)
  while before "$end"; do
    xdotool key Escape
    xdotool mousemove --window "$win" 450 150 click 1
    xdotool key F10 Down Down Down Down Down Down Down Down Right Return
    on_line "" F7 test -e new.mark && return 0
  done
  return 1
}
recent_runs || fail "the recent script did not open in a page that runs its line"
# the prompt is back: the program asks nothing on its way out
step before_quit
quit_desk
kill -9 $pid 2>/dev/null

finish "zelkdesk script file checks passed"
