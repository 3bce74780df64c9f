#!/usr/bin/env bash
# The alerting box of the graphical deliverable as a player meets it, on a virtual X
# server that lacks the core fonts the system's message box needs (as many do): a
# configuration folder that is a file stops the program at start-up with the reason in
# a box, which waits for a key before the exit code 1; a damaged unit file chosen from
# the main menu is told in a box over the game, and after a key the main menu is back
# with nothing chosen again. The window's close button is answered in the same box
# ("Sorry"), which a key dismisses, and the game goes on.
# Usage: gfx_alert_box.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/lib/gfx_session.bash"
gfx_session "$1" brask-gfx
unset ZK_NO_MESSAGEBOX

# The box window of the start-up error (the system's or the game's own, both "ERROR").
touch "$work/a-file"
(cd "$run" && exec "$program" "$work/a-file") >"$work/out.txt" 2>&1 &
game_pid=$!
box=$(find_window '^ERROR$') || fail "no box for the configuration folder that is a file"
eval "$(timeout 5 xdotool getwindowgeometry --shell "$box")"
startup_box_drawn() {
  shot "$shots/gfx_alert_startup.png" &&
    [ "$(gfx_colours "$shots/gfx_alert_startup.png" "${WIDTH}x${HEIGHT}+0+0")" -ge 3 ]
}
gfx_until 20 startup_box_drawn || fail "the start-up box shows no text"
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the program did not wait for the player"
timeout 5 xdotool key --window "$box" Return
wait_exit
[ "$exit_code" = 1 ] || fail "exit code $exit_code after the start-up box"
grep -q 'is a file, not a directory' "$work/out.txt" || fail "the reason is not on standard error"

# A damaged unit file, told over the game's window.
mkdir -p "$work/config/SaveGame"
printf '0 -2 0 0 0\r\nStats \r\n' >"$work/config/SaveGame/ZKUBroken.txt"
gfx_start "$work/config"
backdrop() { # screenshot: the pixels of the box's backdrop in the middle of the window
  pixels "$1" "400x60+200+270" "#102850"
}
shot "$work/menu.png" || fail "no screenshot of the main menu"
[ "$(backdrop "$work/menu.png")" -lt 100 ] || fail "the main menu already shows a box"
key Down Down Down Return Return
box_shown() { shot "$work/box.png" && [ "$(backdrop "$work/box.png")" -gt 5000 ]; }
gfx_until 20 box_shown || fail "no box for the damaged unit file"
cp "$work/box.png" "$shots/gfx_alert_damaged_unit.png"
grep -q 'ZKUBroken.txt" is cut short' "$work/out.txt" || fail "the reason is not on standard error"
sleep 1
box_shown || fail "the box did not wait for the player"
key space
box_gone() { shot "$work/after.png" && [ "$(backdrop "$work/after.png")" -lt 100 ]; }
gfx_until 20 box_gone || fail "the box stays after a key"
sleep 2
[ "$(grep -c 'LoadUnit: "ZKUBroken.txt"' "$work/out.txt")" = 1 ] ||
  fail "the unit file was chosen again after the box"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended after the box"

"$build/tests/zk_wm_close" "$window" || fail "the close request could not be sent"
gfx_until 20 box_shown || fail "no box for the close button"
cp "$work/box.png" "$shots/gfx_alert_close_button.png"
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the game ended on the close button"
key space
gfx_until 20 box_gone || fail "the close button's box stays after a key"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended after the close button's box"
echo "PASS"
