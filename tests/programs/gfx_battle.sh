#!/usr/bin/env bash
# A Brask battle on the graphical deliverable with the default settings, as a new player
# meets it: the idle main menu costs almost nothing; the battle shows its map behind the
# action menu, with the panel of the mecha whose turn it is; a message is on screen in the very frame its menu first appears; a menu
# opened after another one leaves only itself readable; and the idle headquarters, battle
# menu and look cursor cost almost nothing while the map goes on animating. Screenshots
# are kept in the build tree.
# Usage: gfx_battle.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
source "$(dirname "$0")/lib/gfx_session.bash"
gfx_session "$1" brask-gfx
export ZK_SEED=3 # the same map every time: one with water, which animates

config=$work/config
gfx_config "$config"
gfx_start "$config"

# Regions of the 800 by 600 window (the zones of the title, headquarters and combat
# screens at their design size).
MAIN_MENU_ROW=200x17+300+350    # the title menu's first row
LIST_ROW=220x17+10+10           # the first row of a file list in the upper-left zone
HQ_MENU_ROW=200x17+500+10       # the headquarters menu's first row
ACTION_MENU=140x205+650+10      # the battle's menus
MAP=600x400+20+20               # the map left of the menus, above the console
CONSOLE_LAST=540x16+238+573     # the newest console line
PC_PANEL=220x130+10+452         # the panel of the unit whose turn it is, over the clock
SELECTED="#80FFE6"               # the highlighted item of the standard menus
WHITE="#FFFFFF"                  # the highlighted item of the battle's menus
INFOHILIGHT="#64FA00"            # the panel's title (the mecha's name)
INFOGREEN="#32C800"              # console text
IDLE_LIMIT=$(gfx_idle_limit)

failed=0
fail() { echo "FAIL: $*"; failed=1; }
# The processor time of an unchanged screen over a few seconds.
idle() {
  local cpu
  cpu=$(gfx_cpu 4)
  echo "idle $1: $((cpu / 10)).$((cpu % 10))% of a core (at most $((IDLE_LIMIT / 10))%)"
  [ "$cpu" -le $IDLE_LIMIT ] || fail "the idle $1 costs too much"
}

highlighted() { shot "$work/s.png" && [ "$(pixels "$work/s.png" "$1" "$2")" -gt 20 ]; }

gfx_until 30 highlighted "$MAIN_MENU_ROW" "$SELECTED" ||
  { echo "no main menu"; cat "$work/out.txt"; exit 1; }
cp "$work/s.png" "$shots/gfx_battle_title.png"

sleep 2
idle "main menu"

# Load Brask Unit, the unit, Enter Combat, Easy, its one mecha.
key Down Down Down Return
gfx_until 20 highlighted "$LIST_ROW" "$SELECTED" || { echo "no unit list"; exit 1; }
key Return
gfx_until 20 highlighted "$HQ_MENU_ROW" "$SELECTED" || { echo "no headquarters"; exit 1; }
cp "$work/s.png" "$shots/gfx_battle_hq.png"
idle headquarters
key Down Down Down Down Down Return Return Return
gfx_until 60 highlighted "$ACTION_MENU" "$WHITE" || { echo "no battle"; cat "$work/out.txt"; exit 1; }
sleep 1
shot "$work/battle.png"
cp "$work/battle.png" "$shots/gfx_battle_map.png"

# The map is drawn: many colours where the headquarters has its plain panels.
colours=$(gfx_colours "$work/battle.png" "$MAP")
hq_colours=$(gfx_colours "$shots/gfx_battle_hq.png" "$MAP")
echo "colours behind the action menu: $colours (headquarters: $hq_colours)"
[ "$colours" -gt $((hq_colours * 4)) ] && [ "$colours" -gt 200 ] ||
  fail "no map behind the action menu"
# The panel of the mecha whose turn it is: its name and figures.
name=$(pixels "$work/battle.png" "$PC_PANEL" "$INFOHILIGHT")
figures=$(pixels "$work/battle.png" "$PC_PANEL" "$INFOGREEN")
echo "panel of the active unit: $name pixels of its name, $figures of its figures"
[ "$name" -gt 20 ] && [ "$figures" -gt 20 ] || fail "no panel of the active unit"

idle "battle menu"
# It still animates: the water changes between two pictures of the idle menu.
shot "$work/later.png"
moved=$(gfx_differ "$work/battle.png" "$work/later.png" "$MAP")
echo "map pixels changed while idle: $moved"
[ "$moved" -gt 50 ] || fail "the idle map does not animate"

# "Options Menu" (the ninth item) says so on the console as it opens: the first picture
# that shows the new menu shows the line too.
key Down Down Down Down Down Down Down Down
shot "$work/before.png"
timeout 5 xdotool key --window "$window" Return
menu_changed() {
  shot "$work/options.png" &&
    [ "$(gfx_differ "$work/before.png" "$work/options.png" "$ACTION_MENU")" -gt 100 ]
}
gfx_until 20 menu_changed || fail "the options menu did not open"
cp "$work/options.png" "$shots/gfx_battle_options.png"
line=$(gfx_differ "$work/before.png" "$work/options.png" "$CONSOLE_LAST")
green=$(pixels "$work/options.png" "$CONSOLE_LAST" "$INFOGREEN")
echo "newest console line: $line pixels changed, $green in console green"
[ "$line" -gt 20 ] && [ "$green" -gt 20 ] || fail "the message was not shown with its menu"

# Back, "Info Menu", back, "Options Menu" again: exactly the picture of the first time.
key Escape Up Return
shot "$work/info.png"
cp "$work/info.png" "$shots/gfx_battle_info.png"
key Escape Down Return
sleep 1
shot "$work/options2.png"
cp "$work/options2.png" "$shots/gfx_battle_options_after_info.png"
ghosts=$(gfx_differ "$work/options.png" "$work/options2.png" "$ACTION_MENU")
echo "options menu after the info menu: $ghosts pixels differ from the first time"
[ "$ghosts" -lt 100 ] || fail "something of an earlier menu shows under the options menu"

# Back, "Info Menu", "Examine Map": the look cursor.
key Escape Up Return Return
sleep 1
shot "$shots/gfx_battle_look.png"
idle "look cursor"

gfx_stop
exit $failed
