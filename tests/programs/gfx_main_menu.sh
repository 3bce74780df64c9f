#!/usr/bin/env bash
# The graphical deliverable under a virtual X server: it shows the main menu (a
# screenshot is kept in the build tree), a key press moves the selection, and
# "Quit Game" ends the program with exit code 0.
# Usage: gfx_main_menu.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
program=$build/brask-gfx-debug
run=$build/run
shots=$build/Testing/screenshots
mkdir -p "$shots"
for tool in Xvfb xdotool import convert; do
  command -v $tool >/dev/null || { echo "SKIP: $tool missing"; exit 0; }
done
[ -x "$program" ] || { echo "missing $program"; exit 1; }
[ -d "$run/Image" ] || { echo "missing run folder $run"; exit 1; }

work=$(mktemp -d)
xvfb_pid= game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "no virtual display"; exit 1; }
display=":$(cat "$work/display")"
export DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ZK_NO_MESSAGEBOX=1
# In the sanitizer build the X and D-Bus client libraries leave allocations behind that
# are not the game's (some from libraries already unloaded); the unit tests check ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

(cd "$run" && exec "$program" "$work/config") >"$work/out.txt" 2>&1 &
game_pid=$!

window=
for _ in $(seq 100); do
  window=$(timeout 5 xdotool search --onlyvisible --name "Zonderak Brask SDL Version" 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no game window"; cat "$work/out.txt"; exit 1; }
timeout 5 xdotool windowfocus "$window" 2>/dev/null
sleep 1.5
eval "$(timeout 5 xdotool getwindowgeometry --shell "$window")"

# The highlighted line of the menu is drawn in the selection colour (128, 255, 230);
# the menu rows are a line skip apart from the top of the menu zone (300, 350 at 800x600).
# The whole screen is taken (a window that is being mapped can stall a window grab) and
# the window's part is cut out.
highlight_rows() {
  timeout 20 import -window root "$work/root.png" 2>/dev/null || return 1
  convert "$work/root.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1" || return 1
  for row in 0 1 2; do
    y=$((350 + row * 17))
    count=$(convert "$1" -crop 200x17+300+$y +repage -format %c histogram:info:- |
            grep -i "#80FFE6" | awk '{s+=$1} END {print s+0}')
    echo -n "$count "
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
