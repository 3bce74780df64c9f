#!/usr/bin/env bash
# The graphical deliverable under a virtual X server: it shows the main menu (a
# screenshot is kept in the build tree), a key press moves the selection, and
# "Quit Game" ends the program with exit code 0. The same holds with a hand-written
# configuration file that sets one option only: the arrow keys keep working, and the
# file written at exit keeps that option.
# Usage: gfx_main_menu.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/lib/gfx_session.bash"
gfx_session "$1" brask-gfx-debug

# The highlighted line of the menu is drawn in the selection colour (128, 255, 230);
# the menu rows are a line skip apart from the top of the menu zone (300, 350 at 800x600).
highlight_rows() {
  shot "$1" || return 1
  for row in 0 1 2; do
    echo -n "$(pixels "$1" "200x17+300+$((350 + row * 17))" "#80FFE6") "
  done
  echo
}

# Waits (a loaded machine draws late) until the highlight is on the given row.
wait_for_row() {
  local want=$1 shot=$2 rows
  for _ in $(seq 20); do
    rows=$(highlight_rows "$work/shot.png")
    read -r r0 r1 _ <<<"$rows"
    if [ "$want" = 0 ] && [ "${r0:-0}" -gt 20 ] && [ "${r1:-0}" -eq 0 ]; then break; fi
    if [ "$want" = 1 ] && [ "${r0:-0}" -eq 0 ] && [ "${r1:-0}" -gt 20 ]; then break; fi
    sleep 0.5
  done
  cp "$work/shot.png" "$shot" 2>/dev/null
  echo "highlight by row: $rows"
  [ "$want" = 0 ] && [ "${r0:-0}" -gt 20 ] && [ "${r1:-0}" -eq 0 ] && return 0
  [ "$want" = 1 ] && [ "${r0:-0}" -eq 0 ] && [ "${r1:-0}" -gt 20 ] && return 0
  return 1
}

# play_menu CONFIG_FOLDER SHOT_NAME: Down moves the highlight, Up twice wraps to
# "Quit Game", which ends the program with exit code 0.
play_menu() {
  gfx_start "$1"
  sleep 1.5
  wait_for_row 0 "$shots/$2.png" || { echo "$2: main menu not shown as expected"; exit 1; }
  timeout 5 xdotool key --window "$window" Down
  wait_for_row 1 "$shots/$2_down.png" || { echo "$2: selection did not move"; exit 1; }
  timeout 5 xdotool key --window "$window" Up
  sleep 0.3
  timeout 5 xdotool key --window "$window" Up
  sleep 0.3
  timeout 5 xdotool key --window "$window" Return
  for _ in $(seq 300); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$game_pid" 2>/dev/null; then
    echo "$2: the game did not quit"; exit 1
  fi
  wait "$game_pid"
  code=$?
  game_pid=
  echo "$2: exit code $code"
  [ "$code" -eq 0 ] || { cat "$work/out.txt"; exit 1; }
}

play_menu "$work/config" gfx_main_menu

mkdir -p "$work/handwritten"
printf 'MECHACONTROL Roguelike\n' >"$work/handwritten/zkbrask.cfg"
play_menu "$work/handwritten" gfx_main_menu_handwritten
grep -q '^MECHACONTROL Roguelike' "$work/handwritten/zkbrask.cfg" ||
  { echo "the option was not written back"; exit 1; }
grep -q '^KCodeAlias #Down 2' "$work/handwritten/zkbrask.cfg" ||
  { echo "the arrow key aliases were not written back"; exit 1; }
