#!/usr/bin/env bash
# The two windowed text builds as a player meets them, on a virtual X display: the
# character-grid window (brask-text) and the SDL grid (brask-sdltext) open with the
# main menu drawn in its zone, the arrow keys move the highlight, and choosing
# "Quit Game" ends the program with exit code 0 and writes the configuration.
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
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: no virtual display"; exit 1; }
export DISPLAY=":$(cat "$work/display")"
unset SDL_VIDEODRIVER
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
        if (test == "green" && r < 120 && g > 120 && b < 120) s += n
        if (test == "lit" && (r > 40 || g > 40 || b > 40)) s += n }
      END { print s + 0 }'
}

check_program() { # program
  local program=$1 config="$work/config-$1" shot="$work/$1.png"
  mkdir -p "$config"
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
  local win=
  for _ in $(seq 100); do
    win=$(xdotool search --name '^Zonderak$' 2>/dev/null | head -1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "FAIL: $program opened no window"; cat "$work/$program.log"; exit 1; }
  sleep 1.5
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  eval "$(xdotool getwindowgeometry --shell "$win")"
  local cw=$((WIDTH / 80)) ch=$((HEIGHT / 25))
  import -window "$win" "$shot"
  cp "$shot" "${ZK_SCREENSHOT_DIR:-$work}/$program-menu.png" 2>/dev/null || true

  # The menu zone (columns 50-79, rows 11-19) holds the items in the menu colours, the
  # map zone above the title line is dark, and the title line (row 10) is green.
  local menu="$((30 * cw))x$((9 * ch))+$((49 * cw))+$((10 * ch))"
  local empty="$((40 * cw))x$((7 * ch))+$((1 * cw))+$((1 * ch))"
  local title="$((40 * cw))x$((1 * ch))+$((1 * cw))+$((9 * ch))"
  local cyan green lit
  cyan=$(count_pixels "$shot" "$menu" cyan)
  green=$(count_pixels "$shot" "$title" green)
  lit=$(count_pixels "$shot" "$empty" lit)
  [ "$cyan" -gt 500 ] || { echo "FAIL: $program: menu zone has $cyan menu-coloured pixels"; exit 1; }
  [ "$green" -gt 100 ] || { echo "FAIL: $program: title line has $green green pixels"; exit 1; }
  [ "$lit" -lt 10 ] || { echo "FAIL: $program: the empty map zone has $lit lit pixels"; exit 1; }

  # Moving up wraps to "Quit Game" below the page; the page scrolls to it.
  xdotool key --delay 100 Down Up Up
  sleep 0.5
  import -window "$win" "$shot"
  local bottom="$((30 * cw))x$((1 * ch))+$((49 * cw))+$((18 * ch))"
  [ "$(count_pixels "$shot" "$bottom" cyan)" -gt 50 ] || { echo "FAIL: $program: no highlighted last row"; exit 1; }
  xdotool key Return
  for _ in $(seq 300); do [ -s "$work/exit" ] && break; sleep 0.1; done
  [ -s "$work/exit" ] || { echo "FAIL: $program did not end on Quit Game"; cat "$work/$program.log"; exit 1; }
  [ "$(cat "$work/exit")" = 0 ] || { echo "FAIL: $program exit code $(cat "$work/exit")"; cat "$work/$program.log"; exit 1; }
  [ -f "$config/zkbrask.cfg" ] || { echo "FAIL: $program wrote no zkbrask.cfg"; exit 1; }
  game_pid=
  echo "ok $program"
}

for program in ${ZK_TEXT_PROGRAMS:-brask-text brask-sdltext}; do
  check_program "$program"
done
echo PASS
