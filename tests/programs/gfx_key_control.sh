#!/usr/bin/env bash
# Key control of mecha on the graphical deliverable, chosen in the battle's combat
# settings (options menu) as a player does. One key walks the mecha a step;
# the next turn's screen then shows the moved map and the later clock with no further
# key pressed; the panel of the mecha whose turn it is stays in view. The turn waiting
# for a key and the message history over the battle cost almost nothing while idle.
# Screenshots are kept in the build tree.
# Usage: gfx_key_control.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/lib/gfx_session.bash"
gfx_session "$1" brask-gfx
# A seed whose board lets the mecha's first step straight ahead end within its turn
# (over rough ground the turn comes back with the step under way).
export ZK_SEED=4

MAIN_MENU_ROW=200x17+300+350
LIST_ROW=220x17+10+10
HQ_MENU_ROW=200x17+500+10
MAP=600x400+20+20
CLOCK=220x20+10+572
ACTION_MENU=140x205+650+10 # the battle's menus, whose highlighted item is white
SETTINGS_ROW=240x17+280+145 # the first line of the combat settings
WHITE="#FFFFFF"
PC_PANEL=220x130+10+452
INFOHILIGHT="#64FA00"
SELECTED="#80FFE6"
NEUTRALGREY="#969696"
IDLE_LIMIT=$(gfx_idle_limit)

failed=0
idle() {
  local cpu
  cpu=$(gfx_cpu 4)
  echo "idle $1: $((cpu / 10)).$((cpu % 10))% of a core (at most $((IDLE_LIMIT / 10))%)"
  [ "$cpu" -le $IDLE_LIMIT ] || { echo "FAIL: the idle $1 costs too much"; failed=1; }
}

highlighted() { shot "$work/s.png" && [ "$(pixels "$work/s.png" "$1" "$2")" -gt 20 ]; }

config=$work/config
gfx_config "$config"
gfx_start "$config"
gfx_until 30 highlighted "$MAIN_MENU_ROW" "$SELECTED" ||
  { echo "no main menu"; cat "$work/out.txt"; exit 1; }
key Down Down Down Return
gfx_until 20 highlighted "$LIST_ROW" "$SELECTED" || { echo "no unit list"; exit 1; }
key Return
gfx_until 20 highlighted "$HQ_MENU_ROW" "$SELECTED" || { echo "no headquarters"; exit 1; }
key Down Down Down Down Down Return Return Return
gfx_until 60 highlighted "$ACTION_MENU" "$WHITE" || { echo "no battle"; cat "$work/out.txt"; exit 1; }

# "Options Menu", "Combat Settings": the first line switches the mecha to key control.
key Down Down Down Down Down Down Down Down Return
key Down Down Down Down Return
gfx_until 20 highlighted "$SETTINGS_ROW" "$SELECTED" || { echo "no combat settings"; exit 1; }
key Return Escape Escape
battle() {
  shot "$work/s.png" && [ "$(pixels "$work/s.png" "$CLOCK" "$NEUTRALGREY")" -gt 20 ] &&
    [ "$(gfx_colours "$work/s.png" "$MAP")" -gt 200 ] &&
    [ "$(pixels "$work/s.png" "$ACTION_MENU" "$WHITE")" -eq 0 ]
}
gfx_until 30 battle || { echo "no key control"; cat "$work/out.txt"; exit 1; }
sleep 1
idle "turn waiting for a key"
shot "$work/first.png"
cp "$work/first.png" "$shots/gfx_key_control_first.png"
# Whose turn it is: the panel of the mecha waiting for a key.
name=$(pixels "$work/first.png" "$PC_PANEL" "$INFOHILIGHT")
echo "panel of the active unit: $name pixels of its name"
[ "$name" -gt 20 ] || { echo "FAIL: no panel of the active unit"; failed=1; }

# "=": a step straight ahead. Nothing else is pressed.
timeout 5 xdotool key --window "$window" equal
next_turn() {
  shot "$work/next.png" &&
    [ "$(gfx_differ "$work/first.png" "$work/next.png" "$CLOCK")" -gt 20 ]
}
gfx_until 30 next_turn || { echo "FAIL: the clock did not move"; exit 1; }
sleep 1
shot "$work/next.png"
cp "$work/next.png" "$shots/gfx_key_control_next.png"
moved=$(gfx_differ "$work/first.png" "$work/next.png" "$MAP")
echo "map pixels changed by the step: $moved"
[ "$moved" -gt 2000 ] || { echo "FAIL: the map did not change"; exit 1; }

# "V": the message history in its pager over the battle.
key V
sleep 1
shot "$shots/gfx_key_control_history.png"
idle "history pager"
gfx_stop
exit $failed
