# Shared by the window tests: sourced with "$@" = <zelkdesk> <build tree>.
# Skips (77) without the display tools, re-runs the caller under xvfb-run
# with a window manager, and gives bounded waits and screen helpers.
for tool in Xvfb xvfb-run xdotool openbox import convert compare xclip xwininfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/setup-debian.sh installs it)"
    exit 77
  fi
done

if [ -z "${ZELKDESK_UNDER_XVFB:-}" ]; then
  export ZELKDESK_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

set -u
desk=$1
tree=$2
work=$(mktemp -d)
trap 'kill $wm 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work/home GTK_THEME=Adwaita NO_AT_BRIDGE=1 LANG=fr_FR.UTF-8
unset XDG_DATA_HOME
mkdir -p "$HOME"
failures=0

# fail <text>: the failure, and what held the screen then: the visible
# windows, the active one, whether the program still runs
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
  echo "---- windows (active: $(xdotool getactivewindow getwindowname 2>/dev/null))"
  local w
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    echo "$w $(xdotool getwindowname "$w" 2>/dev/null) $(xdotool getwindowgeometry "$w" 2>/dev/null | tr '\n' ' ')"
  done
  kill -0 "${pid:-0}" 2>/dev/null && echo "the program still runs"
}

# The bound of every wait for the program, and of every retried step: far
# above what the slowest loaded machine takes, so that only a hang or a fault
# reaches it. Waits end as soon as their condition holds.
patience=300
# deadline: the time, in $SECONDS, at which a step begun now gives up;
# before <deadline>: true until then
deadline() { echo $((SECONDS + patience)); }
before() { [ $SECONDS -lt "$1" ]; }

# wait_for <seconds> <command...>: true once the command succeeds
wait_for() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  while [ $SECONDS -lt $end ]; do
    "$@" 2>/dev/null && return 0
    sleep 0.2
  done
  return 1
}

# the window manager answers for the active window once it manages the
# screen; under load it can take long to start, and a key sent before then
# goes nowhere
wm_ready() { kill -0 "$wm" && xprop -root _NET_SUPPORTED | grep -q _NET_ACTIVE_WINDOW; }
wm_end=$(deadline)
while before $wm_end; do
  openbox >/dev/null 2>&1 &
  wm=$!
  wait_for 60 wm_ready && break
  kill "$wm" 2>/dev/null
done
wm_ready || { echo "FAILED: the window manager does not start"; exit 1; }

window() { xdotool search --onlyvisible --name "$1" | head -1; }
has_window() { [ -n "$(window "$1")" ]; }
no_window() { ! has_window "$1"; }
exited() { ! kill -0 "$1" 2>/dev/null; }
# desk_start <log> [argument...]: zelkdesk in the current directory, its
# output in $work/<log>; sets pid and win once the main window is up and
# active, else ends the test
desk_start() {
  local log=$1
  shift
  "$desk" "$@" >"$work/$log" 2>&1 &
  pid=$!
  if ! wait_for $patience has_window '^ZELK DESK$'; then
    fail "the main window does not appear ($log)"
    cat "$work/$log"
    exit 1
  fi
  win=$(window '^ZELK DESK$')
  xdotool windowactivate --sync "$win"
}
# choose <caption> <path>: the file chooser with that caption takes the path,
# again while it stays open. The path is pasted whole into its location field:
# typed under load, its keys race the field's own completion, or come before
# the field is ready and are lost. A slash opens the field, or goes into it
# when it holds the keyboard already. Return is sent only once the field's
# whole text, selected, is the path (the primary selection shows it):
# keys the chooser lost, or a paste of the clipboard's former text, never
# open another file or folder. The chooser looks the file up before it closes,
# out of its own thread, which a loaded machine can starve: the keys come again
# only after a minute, since each Return starts the look-up over.
selection_is() { [ "$(xclip -o -selection "$1" 2>/dev/null)" = "$2" ]; }
choose() {
  if ! wait_for $patience has_window "^$1\$"; then
    fail "no window '$1'"
    return 1
  fi
  local end w
  end=$(deadline)
  # xclip serves the text from a child it leaves behind, which may own the
  # selection only a moment after the command returns
  printf '%s' "$2" | xclip -selection clipboard
  wait_for 20 selection_is clipboard "$2" || { fail "the clipboard does not take '$2'"; return 1; }
  while before "$end"; do
    w=$(window "^$1\$")
    [ -z "$w" ] && return 0
    printf 'none' | xclip -selection primary
    wait_for 20 selection_is primary none || continue
    xdotool windowactivate --sync "$w" key slash ctrl+a ctrl+v ctrl+a
    wait_for 20 selection_is primary "$2" || continue
    xdotool key Return
    wait_for 60 no_window "^$1\$" && return 0
  done
  fail "the window '$1' stays open"
  return 1
}
# the count of pixels of one colour in a screenshot
pixels() {
  convert "$1" -format %c histogram:info:- | awk -v c="($2)" '$2 == c || $2 == c"," { gsub(":", "", $1); n += $1 } END { print n + 0 }'
}
shot() { import -window root "$1"; }
# window_settled: the main window looks the same twice a moment apart (late
# output drawn). The blinking caret may differ: under load two captures often
# straddle a blink.
window_settled() {
  import -window "$win" settle1.png
  sleep 0.3
  import -window "$win" settle2.png
  [ "$(compare -metric AE settle1.png settle2.png null: 2>&1)" -le 64 ] 2>/dev/null
}
# changed_from <png>: the main window no longer looks as in the capture
changed_from() {
  import -window "$win" changed.png
  [ "$(compare -metric AE "$1" changed.png null: 2>&1)" -gt 64 ] 2>/dev/null
}
# more_of <colour> <n>, no_more_than <colour> <n>: the screen has more than n
# pixels of that colour, or n at most
more_of() {
  shot more.png
  [ "$(pixels more.png "$1")" -gt "$2" ]
}
no_more_than() {
  shot fewer.png
  [ "$(pixels fewer.png "$1")" -le "$2" ]
}
typeline() {
  xdotool type --delay 20 "$1"
  xdotool key Return
}
# again <keys> <command...>: the keys, again every 10 seconds while the
# command does not come true: keys that come while the frame is busy (the
# kernel ending the last line, under load) are lost. What they do must bear
# a rerun.
again() {
  local keys=$1 end
  shift
  end=$(deadline)
  while before "$end"; do
    xdotool key $keys
    wait_for 10 "$@" && return 0
  done
  return 1
}
# run_line <mark> <statement>: types a marker and the statement after it,
# again every 10 seconds while the marker does not come: keys typed while the
# kernel is busy are dropped (at the start, under load). Statements must bear
# a rerun.
run_line() { run_line_at : "$@"; }
# run_line_at <command> <mark> <statement>: run_line, the command (which gives
# the console the keyboard) before every try: a click that came while the
# window was still busy taking its input back is not lost for good.
run_line_at() {
  local end focus=$1
  shift
  end=$(deadline)
  while before "$end"; do
    $focus
    xdotool key --repeat 100 --delay 5 BackSpace
    typeline "! \"touch $1.mark\"; $2"
    wait_for 10 test -e "$1.mark" && return 0
  done
  return 1
}

# the question whether to quit while the kernel runs, in French or English
asked() { has_window '^(Quitter|Exit)$'; }
exited_or_asked() { exited $pid || asked; }
# quit_desk: Ctrl+Q. When it comes while the kernel still ends a marker line,
# the program asks whether to quit: No, and Ctrl+Q again at the prompt; a
# Ctrl+Q that the busy frame lost is sent again too.
quit_desk() {
  local end
  end=$(deadline)
  while before "$end"; do
    xdotool key ctrl+q
    if wait_for 30 exited_or_asked; then
      exited $pid && return 0
      say_no
      sleep 2
    fi
    xdotool windowactivate --sync "$win"
  done
  fail "Ctrl+Q did not end the program"
  kill $pid 2>/dev/null
}
asked_no_more() { ! asked; }
# say_no: Escape to the question, again while it stays (a key that comes
# before the question has the keyboard is lost)
say_no() {
  local end w
  end=$(deadline)
  while before "$end"; do
    w=$(window '^(Quitter|Exit)$')
    [ -z "$w" ] && return 0
    xdotool windowactivate --sync "$w" key Escape
    wait_for 10 asked_no_more && return 0
  done
  fail "the question whether to quit stays open"
}
# ask <key> <caption>: the key, again while the question with that caption
# does not come (a key sent while the frame is busy is lost). A key that
# comes while the kernel still ends a marker line may ask whether to quit
# instead: No, and the key again.
ask() {
  local end
  end=$(deadline)
  while before "$end"; do
    xdotool key "$1"
    wait_for 30 has_window "^($2|Quitter|Exit)\$" || continue
    has_window "^$2\$" && return 0
    say_no
    sleep 2
    xdotool windowactivate --sync "$win"
  done
  return 1
}
# the end of the checks: the logs of a failed run, and the status
finish() {
  if [ $failures -ne 0 ]; then
    for log in "$work"/*.log; do echo "---- $log"; tail -20 "$log"; done
    exit 1
  fi
  echo "$1"
}
