#!/usr/bin/env bash
# The graphical deliverable under a virtual X server: it shows the main menu (a
# screenshot is kept in the build tree), a key press moves the selection, and
# "Quit Game" ends the program with exit code 0.
# Usage: gfx_main_menu.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/lib/gfx_session.bash"
gfx_session "$1" brask-gfx-debug
gfx_start "$work/config"
sleep 1.5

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

wait_for_row 0 "$shots/gfx_main_menu.png" || { echo "main menu not shown as expected"; exit 1; }
timeout 5 xdotool key --window "$window" Down
wait_for_row 1 "$shots/gfx_main_menu_down.png" || { echo "selection did not move"; exit 1; }

# Up twice wraps from the second line to the last one, "Quit Game".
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
  echo "the game did not quit"; exit 1
fi
wait "$game_pid"
code=$?
game_pid=
echo "exit code $code"
[ "$code" -eq 0 ] || { cat "$work/out.txt"; exit 1; }
