#!/usr/bin/env bash
# The two windowed text builds as a player meets them, on a virtual X display: the
# character-grid window (brask-text) and the SDL grid (brask-sdltext) open with the
# main menu drawn in its zone, the arrow keys move the highlight (also with a hand-written
# configuration file of one line), typed text and the caret show whole in the input box,
# the window manager's close button leaves the game running (each window says so in a
# box that the next key dismisses), and choosing "Quit Game" ends the program with exit
# code 0 and writes the configuration. A configuration folder that cannot be made is
# told in a box in the window, which waits for a key before the exit code 1.
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: no virtual display"; exit 1; }
export DISPLAY=":$(cat "$work/display")"
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
unset SDL_VIDEODRIVER ZK_NO_MESSAGEBOX
export SDL_AUDIODRIVER=dummy

mkdir -p "$work/generated"
bash "$source/tools/make-run-folder.sh" "$source/data" "$work/generated" "$work/run" >/dev/null

# Counts the pixels of a region whose colour passes an awk test on r, g, b.
count_pixels() { # image geometry test
  convert "$1" -crop "$2" +repage -depth 8 -format %c histogram:info:- |
    sed -E 's/^ *([0-9]+): *\( *([0-9.]+), *([0-9.]+), *([0-9.]+).*/\1 \2 \3 \4/' |
    awk -v test="$3" '
      { n = $1; r = $2; g = $3; b = $4
        if (test == "cyan" && r < 90 && g > 90 && b > 90) s += n
        if (test == "bright" && r < 90 && g > 200 && b > 200) s += n
        if (test == "green" && r < 120 && g > 120 && b < 120) s += n
        if (test == "red" && r > 200 && g < 90 && b < 90) s += n
        if (test == "blue" && r < 60 && g < 60 && b > 150) s += n
        if (test == "navy" && r < 30 && g > 30 && g < 50 && b > 70 && b < 90) s += n
        if (test == "lit" && (r > 40 || g > 40 || b > 40)) s += n }
      END { print s + 0 }'
}

# Starts the program with that configuration folder and finds its window: sets $win,
# $WIDTH, $HEIGHT and the cell size $cw x $ch.
start_program() { # program config
  local program=$1 config=$2
  rm -f "$work/exit"
  (
    cd "$work/run"
    rc=0
    # SDL loads its X11 and D-Bus libraries at run time and unloads them at its end with
    # allocations of their own still held, which the leak checker cannot attribute.
    if [ "$program" = brask-sdltext ]; then export ASAN_OPTIONS=detect_leaks=0; fi
    timeout 60 "$build/$program" "$config" >"$work/$program.log" 2>&1 || rc=$?
    echo "$rc" >"$work/exit"
  ) &
  game_pid=$!
  win=
  for _ in $(seq 300); do
    win=$(xdotool search --name '^Zonderak$' 2>/dev/null | head -1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "FAIL: $program opened no window"; cat "$work/$program.log"; exit 1; }
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  eval "$(xdotool getwindowgeometry --shell "$win")"
  cw=$((WIDTH / 80)) ch=$((HEIGHT / 25))
}

# Waits up to 30 seconds for the program's end; fails unless its exit code is $2.
wait_exit() { # program code
  for _ in $(seq 300); do [ -s "$work/exit" ] && break; sleep 0.1; done
  [ -s "$work/exit" ] || { echo "FAIL: $1 did not end"; cat "$work/$1.log"; exit 1; }
  [ "$(cat "$work/exit")" = "$2" ] || { echo "FAIL: $1 exit code $(cat "$work/exit")"; cat "$work/$1.log"; exit 1; }
  game_pid=
}

check_program() { # program
  local program=$1 config="$work/config-$1" shot="$work/$1.png"
  mkdir -p "$config"
  # Written by hand: every setting not named keeps its default, the cursor keys too.
  printf 'MECHACONTROL Roguelike\n' >"$config/zkbrask.cfg"
  start_program "$program" "$config"
  # The default 80 x 25 screen fits a 1024 x 768 display, in cells of a fixed-pitch font.
  [ "$WIDTH" -le 1024 ] && [ "$HEIGHT" -le 768 ] ||
    { echo "FAIL: $program: the window is $WIDTH x $HEIGHT"; exit 1; }
  [ "$cw" -le "$ch" ] || { echo "FAIL: $program: cells of $cw x $ch pixels"; exit 1; }

  # Takes screenshots until the region shows enough pixels of the colour (30 seconds).
  wait_pixels() { # what geometry test least
    for _ in $(seq 150); do
      import -window "$win" "$shot"
      [ "$(count_pixels "$shot" "$2" "$3")" -gt "$4" ] && return 0
      sleep 0.2
    done
    echo "FAIL: $program: $1 ($(count_pixels "$shot" "$2" "$3") pixels)"
    exit 1
  }

  # The menu zone (columns 50-79, rows 11-19) holds the items in the menu colours, the
  # title line (row 10) is green and the map zone above it is dark.
  local menu="$((30 * cw))x$((9 * ch))+$((49 * cw))+$((10 * ch))"
  local empty="$((40 * cw))x$((7 * ch))+$((1 * cw))+$((1 * ch))"
  local title="$((40 * cw))x$((1 * ch))+$((1 * cw))+$((9 * ch))"
  wait_pixels "menu zone without the menu colours" "$menu" cyan 500
  wait_pixels "title line not green" "$title" green 100
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  cp "$shot" "${ZK_SCREENSHOT_DIR:-$work}/$program-menu.png" 2>/dev/null || true
  local lit
  lit=$(count_pixels "$shot" "$empty" lit)
  [ "$lit" -lt 10 ] || { echo "FAIL: $program: the empty map zone has $lit lit pixels"; exit 1; }

  # "New Brask Unit" asks for a name in the framed input box; the typed text shows in it.
  xdotool key --delay 100 Down Down Return
  local frame="$((64 * cw))x$((1 * ch))+$((7 * cw))+$((8 * ch))"
  local typed="$((62 * cw))x$((1 * ch))+$((8 * cw))+$((12 * ch))"
  wait_pixels "no input frame" "$frame" cyan 200
  xdotool type --delay 100 "R_g"
  wait_pixels "typed text not shown" "$typed" green 30
  if [ "$program" = brask-text ]; then
    # The underscore and the caret after the text sit low in their cells: they must not
    # be painted over by the row below.
    local col
    for col in 9 11; do
      wait_pixels "cell $col of the typed line is blank" "${cw}x${ch}+$((col * cw))+$((12 * ch))" green 2
    done
  fi
  cp "$shot" "${ZK_SCREENSHOT_DIR:-$work}/$program-input.png" 2>/dev/null || true
  # Escape gives up the name and the main menu comes back.
  xdotool key Escape
  wait_pixels "menu not back after the prompt" "$menu" cyan 500

  # The close button does not end the game: it quits from its menus only.
  "$build/tests/zk_wm_close" "$win"
  local box refusal
  if [ "$program" = brask-text ]; then
    box="$((30 * cw))x$((3 * ch))+$((25 * cw))+$((11 * ch))" refusal=blue
  else
    # The SDL grid shows the graphical build's box, in the middle of the window.
    box="200x40+$((WIDTH / 2 - 100))+$((HEIGHT / 2 - 20))" refusal=navy
  fi
  wait_pixels "no refusal box after the close request" "$box" $refusal 2000
  cp "$shot" "${ZK_SCREENSHOT_DIR:-$work}/$program-close.png" 2>/dev/null || true
  # The key that dismisses the box does not reach the menu (else the highlight
  # below would end one item further on).
  xdotool key Down
  for _ in $(seq 50); do
    import -window "$win" "$shot"
    [ "$(count_pixels "$shot" "$box" $refusal)" -lt 50 ] && break
    sleep 0.2
  done
  [ "$(count_pixels "$shot" "$box" $refusal)" -lt 50 ] ||
    { echo "FAIL: $program: the refusal box stays after a key"; exit 1; }
  sleep 0.5
  [ ! -s "$work/exit" ] || { echo "FAIL: $program ended on the close request"; exit 1; }
  wait_pixels "menu gone after the close request" "$menu" cyan 500

  # From "New Brask Unit", moving up wraps to "Quit Game" below the page, which scrolls.
  xdotool key --delay 100 Up Up Up
  local bottom="$((30 * cw))x$((1 * ch))+$((49 * cw))+$((18 * ch))"
  wait_pixels "no highlighted last row" "$bottom" bright 50
  xdotool key Return
  wait_exit "$program" 0
  grep -q "^KCodeAlias #Up 8" "$config/zkbrask.cfg" || { echo "FAIL: $program wrote no key aliases"; exit 1; }
  echo "ok $program"

  # A file in place of the configuration folder: the reason in the alerting box.
  touch "$work/a-file"
  start_program "$program" "$work/a-file"
  local box="$((33 * cw))x$((13 * ch))+$((10 * cw))+$((3 * ch))"
  wait_pixels "no box for the configuration folder that is a file" "$box" red 300
  cp "$shot" "${ZK_SCREENSHOT_DIR:-$work}/$program-alert.png" 2>/dev/null || true
  sleep 0.5
  [ ! -s "$work/exit" ] || { echo "FAIL: $program did not wait for a key"; exit 1; }
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  xdotool key Return
  wait_exit "$program" 1
  grep -q "is a file, not a directory" "$work/$program.log" ||
    { echo "FAIL: $program: the reason is not on standard error"; exit 1; }
  echo "ok $program alert"
}

for program in ${ZK_TEXT_PROGRAMS:-brask-text brask-sdltext}; do
  check_program "$program"
done
echo PASS
