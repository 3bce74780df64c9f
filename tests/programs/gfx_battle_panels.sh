#!/usr/bin/env bash
# The graphical deliverable played as a new player would, under a virtual X server:
# the main menu with the title animation idles cheaply; a Brask unit is founded, a
# mecha bought, a pilot created (the creator shows her character sheet), hired and
# assigned, and a battle started; at rest on the action menu the battle idles cheaply
# too; the look cursor shows the target panel of the player's mecha, and the part
# browser stands over the battle without it. Screenshots
# are kept in the build tree and checked by region; the idle costs (share of one core
# over 10 seconds, from /proc/PID/stat) are printed and must stay under 10%. The
# sanitizer build runs the play but does not judge the costs.
# Usage: gfx_battle_panels.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
program=$build/brask-gfx-debug
shots=$build/Testing/screenshots
mkdir -p "$shots"
for tool in Xvfb xdotool import convert; do
  command -v $tool >/dev/null || { echo "SKIP: $tool missing"; exit 0; }
done
[ -x "$program" ] || { echo "missing $program"; exit 1; }
sanitized=0
grep -q "ZK_SANITIZE:BOOL=ON" "$build/CMakeCache.txt" 2>/dev/null && sanitized=1

work=$(mktemp -d)
source "$(dirname "$0")/lib/xgame.sh"
trap 'xgame_cleanup; rm -rf "$work"' EXIT

bash "$source/tools/make-run-folder.sh" "$source/data" "$build/data-generated" "$work/run" >/dev/null
start_xvfb
start_game "$program" "$work/run" "$work/config"
sleep 0.5

# The game's share of one core over 10 seconds, in whole percent.
idle_cost() {
  local hz t0 t1 s0 s1
  hz=$(getconf CLK_TCK)
  t0=$(awk '{print $14 + $15}' "/proc/$game_pid/stat"); s0=$(date +%s%N)
  sleep 10
  t1=$(awk '{print $14 + $15}' "/proc/$game_pid/stat"); s1=$(date +%s%N)
  echo $(( (t1 - t0) * 100 * 1000000000 / hz / (s1 - s0) ))
}
judge() { # what percent
  echo "idle cost, $1: $2% of one core"
  [ "$sanitized" = 1 ] && return 0
  [ "$2" -lt 10 ] || fail "$1 costs $2% of one core at rest"
}

# ---- The main menu with the title animation ----
shot "$shots/battle_panels_title.png" || fail "no screenshot"
judge "main menu with the title animation" "$(idle_cost)"

# ---- A unit, a mecha, a pilot ----
key Down Down Return                  # New Brask Unit
type_text "Testers"; key Return
key Down Down Return Down Return Return Escape # buy a Drover
key Down Down Return Return Down Return        # create a woman by quick start
sleep 1
# The creator shows her sheet: the figures in the info colour (#32C800), her portrait.
shot "$shots/battle_panels_sheet.png"
sheet=$(pixels "$shots/battle_panels_sheet.png" 500x420+$((WIDTH / 2 - 368))+$((HEIGHT / 2 - 210)) "#32C800")
echo "character sheet: $sheet pixels of text"
[ "$sheet" -gt 200 ] || fail "no character sheet in the creator"
key Down Down Return                           # her portrait
type_text "Mara"; key Return
key Up Return Return Return Return             # hire her
key Up Up Return Return Down Return Return     # she pilots the Drover
key Escape Escape
key Down Down Down Down Return Return Return   # Enter Combat, easy, the Drover
sleep 2
shot "$shots/battle_panels_start.png"
judge "battle at rest on the action menu" "$(idle_cost)"

# The look cursor over the player's mecha: its target panel, the name in the highlight
# colour (#64FA00) in the target zone at the top right.
key Down Down Down Down Down Down Down Return Return   # Info Menu, Examine Map
sleep 1
shot "$shots/battle_panels_look.png"
name=$(pixels "$shots/battle_panels_look.png" 220x150+$((WIDTH - 230))+10 "#64FA00")
echo "target panel: $name name pixels"
[ "$name" -gt 30 ] || fail "no target panel under the look cursor"

# The part browser over the battle owns its screen: no piece of the target panel
# stands out beside the browser's page (its right-hand strip, where the panel's
# figures in the info colour showed).
key Escape                         # end the look, back on the Info Menu
key Down Return                    # Mecha Browser
sleep 1
shot "$shots/battle_panels_parts.png"
strip=$(pixels "$shots/battle_panels_parts.png" 100x150+$((WIDTH - 110))+10 "#32C800")
echo "target panel beside the part browser: $strip pixels"
[ "$strip" -lt 10 ] || fail "the target panel shows beside the part browser"
