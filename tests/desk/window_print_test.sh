#!/bin/bash
# zelkdesk's script editor on paper, under a virtual display: a script of
# several pages opened from the recent scripts prints through the print
# dialog to a file that holds every line, the file's name and the page
# numbers; the Script menu previews it and the main window takes keys again
# once the preview closes; the page's tool bar sets and removes the caret
# line's breakpoint.
# Every wait is bounded; nothing is timed.
# Usage: window_print_test.sh <zelkdesk> <build tree>
if ! command -v gs >/dev/null; then
  echo "SKIPPED: gs is not installed (scripts/setup-debian.sh installs it)"
  exit 77
fi
source "$(dirname "$0")/xvfb_lib.sh"
export TMPDIR=$work/tmp ZELKDIR=$tree/
mkdir -p "$TMPDIR" "$work/scripts"
cd "$work"
s=$work/scripts/p.t
lines=150
# strings only: the one red thing on the screen is the tool bar's breakpoint
for i in $(seq -f %03g $lines); do echo "s$i = \"line_$i\";"; done > "$s"
printf '[RecentScripts]\nfile1=%s\n' "$s" > "$HOME/.ZELKDESK"

console() { xdotool mousemove --window "$win" 450 150 click 1; }
# the centre of the pure red pixels of the screen, as "x y"
red_centre() {
  shot red.png
  convert red.png -fill black +opaque 'rgb(255,0,0)' -format '%@' info: 2>/dev/null |
    awk -F'[x+]' '$1 > 0 && $2 > 0 { print $3 + int($1 / 2), $4 + int($2 / 2) }'
}
print_dialog='^(Imprimer|Print)$'
printed() { find "$work" -maxdepth 1 -name '*.pdf' | head -1; }
pdf_text() { gs -q -dNOPAUSE -dBATCH -sDEVICE=txtwrite -sOutputFile=- "$(printed)" 2>/dev/null; }
# the last line of the script has reached the file
pdf_done() { [ -n "$(printed)" ] && pdf_text | grep -q "line_$lines"; }

desk_start k1.log
console
run_line up "" || fail "the console does not run a line"

# ---- File, recent scripts, the first: the script in a page ----
for try in 1 2 3; do
  console
  xdotool key F10 Down Down Down Down Down Down Down Down Right Return
  wait_for 30 more_of '0,255,0' 10 && break
done
more_of '0,255,0' 10 || fail "the recent script did not open in a page"

# ---- the tool bar's breakpoint: a marker in the margin, then none ----
shot tools.png
red0=$(pixels tools.png '255,0,0')
centre=$(red_centre)
if [ "$red0" -gt 20 ] && [ -n "$centre" ]; then
  xdotool mousemove $centre click 1
  wait_for 20 more_of '255,0,0' $((red0 + 100)) || fail "the breakpoint tool put no marker in the margin"
  xdotool mousemove $centre click 1
  wait_for 20 no_more_than '255,0,0' $((red0 + 20)) || fail "the breakpoint tool again left the marker"
else
  fail "no breakpoint tool on the page's tool bar"
fi

# ---- Ctrl+P: the print dialog; its one printer, a file ----
# Tab takes the printer list and selects its printer, space prints there;
# keys that come before the dialog is ready are lost: it is closed and
# opened again
for try in 1 2 3; do
  xdotool key ctrl+p
  if ! wait_for 30 has_window "$print_dialog"; then
    console
    continue
  fi
  xdotool windowactivate --sync "$(window "$print_dialog")"
  xdotool key Tab space
  wait_for 60 pdf_done && break
  has_window "$print_dialog" && xdotool windowactivate --sync "$(window "$print_dialog")" key Escape
  wait_for 20 no_window "$print_dialog"
done
if pdf_done; then
  pdf_text > printed.txt
  got=$(grep -o 'line_[0-9]*' printed.txt | sort -u | wc -l)
  [ "$got" -eq $lines ] || fail "the printed file holds $got of the $lines lines"
  pages=$(grep -o 'Page [0-9]*/[0-9]*' printed.txt | head -1 | cut -d/ -f2)
  if [ -z "$pages" ] || [ "$pages" -lt 2 ]; then
    fail "the pages are not numbered, or $lines lines fit one page: $(grep -o 'Page.*' printed.txt)"
  else
    for n in $(seq "$pages"); do
      grep -q "Page $n/$pages" printed.txt || fail "page $n of $pages has no number"
    done
  fi
  [ "$(grep -c 'p\.t' printed.txt)" -eq "$pages" ] || fail "the file's name is not at the foot of every page"
else
  fail "the print dialog wrote no file holding the script"
fi
wait_for 20 no_window "$print_dialog" || fail "the print dialog stays open"

# ---- Script menu, its last item: the preview; it closes with Escape ----
preview='^Aperçu avant impression - p\.t$'
for try in 1 2 3; do
  console
  xdotool key F10 Right Right Right Up Return
  wait_for 30 has_window "$preview" && break
  xdotool key Escape
done
if has_window "$preview"; then
  for try in 1 2 3; do
    xdotool windowactivate --sync "$(window "$preview")" key Escape
    wait_for 20 no_window "$preview" && break
  done
  no_window "$preview" || fail "Escape does not close the preview"
else
  fail "the Script menu shows no preview of the script"
fi
to_console() { xdotool windowactivate --sync "$win" && console; }
run_line_at to_console after_preview "" || fail "the console takes no keys after the preview"

# the page was not changed: the program asks nothing on its way out
quit_desk
kill -9 $pid 2>/dev/null

finish "zelkdesk printing checks passed"
