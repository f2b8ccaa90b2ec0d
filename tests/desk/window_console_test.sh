#!/bin/bash
# zelkdesk under a virtual display: completion in the console, a mouse
# selection copied through the right-click menu, a colour chosen in the
# preference dialog, the language switch seen in the menu bar, and the profile
# report of a script. Every wait is bounded.
# Usage: window_console_test.sh <zelkdesk> <build tree>
source "$(dirname "$0")/xvfb_lib.sh"
export TMPDIR=$work/tmp ZELKDIR=$tree/
mkdir -p "$TMPDIR"

# the count of viewable override-redirect windows: pop-up menus and tips
popups() {
  local w
  for w in $(xwininfo -root -children | awk '$1 ~ /^0x/ { print $1 }'); do
    xwininfo -id "$w" | grep -q 'Map State: IsViewable' &&
      xwininfo -id "$w" | grep -q 'Override Redirect State: yes' && echo "$w"
  done | wc -l
}
more_popups() { [ "$(popups)" -gt "$1" ]; }
no_more_popups() { [ "$(popups)" -le "$1" ]; }
# menubar <png>: the menu bar's strip of the main window
menubar() { import -window "$win" -crop 500x22+0+2 +repage "$1"; }
same_image() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
clipboard_is_not() { [ "$(clipboard)" != "$1" ]; }

# start_desk <log>: zelkdesk in the current directory; sets pid and win
start_desk() { desk_start "$1"; }
# step <name>: a marker line. Once it ran, the kernel may still be ending the
# line: the prompt can come a little later.
step() { run_line "$1" "" || fail "the marker line $1 did not run"; }
# menu_item <n>: the nth item of the console's right-click menu
menu_item() {
  wait_for $patience no_more_popups "$base" || fail "a pop-up stays open"
  # a right click that comes while the last menu is going away may be lost
  local end try=0
  end=$(deadline)
  while before "$end"; do
    xdotool mousemove --window "$win" 300 $((280 + 10 * (try % 6))) click 3
    try=$((try + 1))
    wait_for 5 more_popups "$base" && break
  done
  if more_popups "$base"; then
    for i in $(seq "$1"); do xdotool key Down; done
    xdotool key Return
    wait_for $patience no_more_popups "$base" || fail "the right-click menu stays open"
  else
    fail "no menu on a right click"
  fi
}
# settle: waits until the window looks the same twice (late output drawn). The
# blinking caret may differ: under load two captures often straddle a blink.
settle() { wait_for $patience window_settled || fail "the window keeps changing"; }
# click_from_corner <window> <dx> <dy>: a click dx, dy from its lower right corner
click_from_corner() {
  read -r x0 y0 w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')
  xdotool mousemove $((x0 + w - $2)) $((y0 + h - $3)) click 1
}
# drag <x1> <y1> <x2> <y2>: a selection made with the left button held
drag() {
  xdotool mousemove --window "$win" "$1" "$2" mousedown 1 \
    mousemove --window "$win" $((($1 + $3) / 2)) $((($2 + $4) / 2)) \
    mousemove --window "$win" "$3" "$4" mouseup 1
  sleep 0.5
}
# copy_selection: Copy from the right-click menu; sets copied to the clipboard
copy_selection() {
  echo none | xclip -selection clipboard
  menu_item 1
  wait_for $patience clipboard_is_not none || fail "Copy left the clipboard as it was"
  copied=$(clipboard)
}

# ---- completion, selection and the right-click menu ----
mkdir -p "$work/console" && cd "$work/console"
start_desk console.log
step ready
base=$(popups)
# "subs" begins several keywords: their tip shows and the common part is added;
# "substc" begins one, which is completed without a tip. Keys typed while the
# kernel still ends the marker line are dropped: the line is typed again while
# no tip comes, or its file does not.
completed() {
  xdotool key --repeat 100 --delay 5 BackSpace
  xdotool type --delay 20 '! "touch subs'
  xdotool key Tab
  wait_for 10 more_popups "$base" || return 1
  xdotool type --delay 20 'c'
  xdotool key Tab
  settle
  no_more_popups "$base" || fail "a tip for a prefix of one keyword"
  typeline '.mark";'
  wait_for 10 test -e substcf.mark
}
end=$(deadline)
while before "$end" && ! completed; do :; done
test -e substcf.mark || fail "Tab did not complete subs, then substc, or showed no tip (got: $(ls))"

# a screen full of known lines, then the same block selected both ways
line='"0123456789abcdefghijklmnopqrstuvwxyz";'
# the empty last line stays typed, the marker before it runs
{ for i in $(seq 14); do printf '%s\n' "$line"; done; printf '! "touch filled.mark";\n\n'; } | xclip -selection clipboard
again ctrl+v test -e filled.mark || fail "the pasted lines did not run"
settle
drag 40 200 260 280
copy_selection
forward=$copied
drag 260 280 40 200
copy_selection
backward=$copied
[ -n "$forward" ] && [[ $forward == *$'\r\n'* ]] || fail "the selection copied is not a block of lines: '$forward'"
[ "$forward" = "$backward" ] || fail "a selection made right to left copies '$backward', left to right '$forward'"
# Select all, then Copy: the whole console, the block among it
menu_item 3
copy_selection
all=$copied
[[ $all == *"BIENVENUE SUR ZELK"* && $all == *"$forward"* ]] || fail "Select all copies '$all'"
# Paste from the same menu runs the line
printf '! "touch menupaste.mark";\n' | xclip -selection clipboard
menu_item 2
wait_for $patience test -e menupaste.mark || fail "Paste from the right-click menu did not run the line"

# ---- Ctrl+Q while a line runs: No keeps the console working ----
# The line is known to run once its marker is there: a line typed while the
# kernel still ends the last one is dropped, and Ctrl+Q would then quit
# without a question. A Ctrl+Q the busy frame lost is sent again.
# The line waits for go.mark, which comes once the question was answered
# (two minutes at most).
printf 'n=0\nwhile [ ! -e go.mark ] && [ $n -lt 600 ]; do sleep 0.2; n=$((n + 1)); done\n' >wait_go.sh
run_line busy '! "sh wait_go.sh";' || fail "the line that keeps the kernel busy did not run"
end=$(deadline)
while before "$end"; do
  xdotool key ctrl+q
  wait_for 10 exited_or_asked && break
done
if exited_or_asked && asked; then
  say_no
  exited $pid && fail "No to the question ended the program"
  touch go.mark
  xdotool windowactivate --sync "$win"
  step after_no
else
  touch go.mark
  fail "no question whether to quit while a line runs"
fi

# ---- a colour chosen in the preference dialog ----
# Edit, then its fifth item (the separator is skipped); again while no dialog
# comes (keys sent while a menu opens under load are lost)
end=$(deadline)
while before "$end"; do
  xdotool key Escape F10 Right Down Down Down Down Return
  wait_for 20 has_window '^Préférences$' && break
done
# swatch: the centre of the command colour's swatch on its button, in x, y
swatch() {
  import -window "$dlg" dlg.png
  read -r x y < <(convert dlg.png txt:- | awk -F'[,: ]+' '/#0000FF/ { sx += $1; sy += $2; n++ } END { if (n) print int(sx / n), int(sy / n) }')
  [ -n "${x:-}" ]
}
# chooser_opens: a click on the swatch, again while no chooser comes (the
# dialog may still be drawing, or busy, under load)
chooser_opens() {
  local end
  end=$(deadline)
  while before "$end"; do
    xdotool mousemove --window "$dlg" "$x" "$y" click 1
    wait_for 20 has_window '^Choose colour$' && return 0
  done
  return 1
}
if has_window '^Préférences$'; then
  dlg=$(window '^Préférences$')
  x=
  if wait_for $patience swatch; then
    if chooser_opens; then
      chooser=$(window '^Choose colour$')
      # the chooser's colour name field, then its Select button; keys sent
      # before the chooser has the keyboard go to the dialog under it
      xdotool windowactivate --sync "$chooser"
      for i in $(seq 9); do xdotool key Tab; done
      xdotool key ctrl+a
      xdotool type '#00A000'
      xdotool key Return
      click_from_corner "$chooser" 73 30
      wait_for $patience no_window '^Choose colour$' || fail "the colour chooser did not close"
    else
      fail "no colour chooser"
    fi
    # OK, again while the dialog stays (a click that comes while it is busy is lost)
    end=$(deadline)
    while before "$end"; do
      click_from_corner "$dlg" 55 24
      wait_for 20 no_window '^Préférences$' && break
    done
    no_window '^Préférences$' || fail "OK did not close the preference dialog"
  else
    fail "no swatch of the command colour in the preference dialog"
  fi
else
  fail "no preference dialog from the Edit menu"
fi
xdotool windowactivate --sync "$win"
step coloured
import -window root coloured.png
quit_desk
read_colour() { sed -n "s/^CommandLineColor_$1=//p" "$HOME/.ZELKDESK"; }
colour="$(read_colour r),$(read_colour g),$(read_colour b)"
[ "$colour" = "0,160,0" ] || fail "the command colour kept is '$colour', not 0,160,0"
[ "$(pixels coloured.png "$colour")" -gt 50 ] || fail "the command lines are not in the colour chosen ($colour)"
[ "$(pixels coloured.png 0,0,255)" -lt 20 ] || fail "command lines still in the old colour"

# ---- the language switch relabels the menus ----
# the English menu bar, from a start in English
mkdir -p "$work/lang" "$work/home-en" && cd "$work/lang"
HOME=$work/home-en LANG=en_US.UTF-8 start_desk en.log
step en
menubar en.png
quit_desk
start_desk fr.log
step fr
menubar fr.png
same_image fr.png en.png && fail "the French and English menu bars look the same"
run_line switched '_language = en;' || fail "_language = en; did not run"
# the menus change at the next prompt
step switched_after
menubar switched.png
same_image switched.png en.png || fail "_language = en; did not relabel the menus"
quit_desk
# without the front end's English catalogue the menus stay French
inst=$work/inst
mkdir -p "$inst"
for entry in "$tree"/*; do ln -s "$entry" "$inst/"; done
rm "$inst/share"
cp -rs "$tree/share" "$inst/share"
rm "$inst/share/locale/en/LC_MESSAGES/zelkdesk.cat"
ZELKDIR=$inst/ start_desk failed.log
step failed_before
run_line failed_switch '_language = en;' || fail "_language = en; did not run"
step failed_after
menubar failed.png
same_image failed.png fr.png || fail "a language without its catalogue changed the menus"
quit_desk

# ---- the profile of a script: one report, shown in a floating pane ----
mkdir -p "$work/prof" && cd "$work/prof"
cat >prof.t <<'T'
s = 0$
for j = 1 to 200 { s = s + j$ };
T
reports() { ls "$TMPDIR" | grep -c '^zelkproftmp'; }
new_report() { [ "$(reports)" -ge 1 ] && [ "$(ls "$TMPDIR")" != "$1" ]; }
# profile: File, its second item, on prof.t; true once a new report is
# written (each profile writes one, in place of the last). A choice made
# before the prompt is back (just after a marker line) is dropped, as typed
# keys are: it is made again while no report comes; so are keys sent while
# the menu opens under load, which are lost.
profile() {
  local end
  end=$(deadline)
  while before "$end"; do
    xdotool windowactivate --sync "$win" key Escape F10 Down Down Return
    wait_for 20 has_window '^Choisir un fichier$' || continue
    choose 'Choisir un fichier' "$PWD/prof.t" || return 1
    wait_for 20 new_report "$last" && return 0
  done
  return 1
}
last=none
start_desk prof.log
step ready
for round in 1 2; do
  profile || fail "no new report after profile $round"
  last=$(ls "$TMPDIR")
  wait_for $patience has_window "^Profil : $PWD/prof.t\$" || fail "no report pane after profile $round"
  [ "$(reports)" = 1 ] || fail "profile $round leaves $(reports) report files: $(ls "$TMPDIR")"
  grep -qi '<html' "$TMPDIR"/zelkproftmp* || fail "the report of profile $round is not a page"
  xdotool windowactivate --sync "$win"
done
quit_desk
[ "$(reports)" = 0 ] || fail "the report is left after the close: $(ls "$TMPDIR")"

finish "zelkdesk console window checks passed"
