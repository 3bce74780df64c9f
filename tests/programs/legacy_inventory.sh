#!/usr/bin/env bash
# The plain-console game in a terminal, as a player meets it: found a unit, create and
# hire a pilot, buy a mecha, rename it and look into its part editor from the
# headquarters (with the option that offers them there), go into battle, open the
# inventory from the options menu, take the rifle off its hand and equip it again; the
# screen shows each step, and the headquarters and the battle map come back when those
# screens close.
set -euo pipefail
source "$(dirname "$0")/lib/tmux_game.bash"
tmux_session "$1" "$2" inventory
session=game
printf 'CHEAT_BRASKMODE_FIELDHQINHQ TRUE\r\n' >"$work/config/zkbrask.cfg"

tmux -L "$sock" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "cd '$work/run' && TERM=xterm-256color '$build/brask-legacy' '$work/config' 2>'$work/stderr'; echo \"EXIT=\$?\" > '$work/exit'; sleep 60"

choose "New Brask Unit"
wait_for "Enter a name for the new unit"
keys Testers Enter
choose "Create New Character"
choose "Quick start"
choose "Male"
wait_for "What is your name?"
keys Vera Enter
choose "Hire Character"
choose "Vera"
# The hire question stands beside the character's sheet, which goes once she is hired.
wait_for "year old"
choose "Hire Character"
for _ in $(seq 100); do screen | grep -qF "year old" || break; sleep 0.1; done
screen | grep -qF "year old" && fail "the sheet stays after the hire"
wait_for "Vera"
keys Escape
choose "Purchase Hardware"
choose "Halberd.txt"
choose "Buy Halberd for"
wait_for "Halberd bought."
keys Escape
choose "Examine Mecha"
choose "Halberd"
choose "Rename"
wait_for "New name for Halberd:"
keys C-u Lancer Enter
wait_for "Lancer"
screen | grep -qF "New name for" && fail "the renaming question stays on the screen"
choose "Part Editor"
# The editor heads its list with the mecha's designation and summary, beside the
# mecha's information block.
wait_for "HB-5 Lancer 45.0t Battroid"
keys Escape
wait_for "Assign Pilot"
screen | grep -qF "Battroid" && fail "the part editor stays on the screen"
choose "Assign Pilot"
choose "Vera"
wait_for "Lancer (Vera)"
# Out of the action menu and the mecha menu (one key at a time: two quick escapes read as
# one escape sequence).
keys Escape
sleep 0.5
keys Escape
choose "Enter Combat"
choose "Easy"
choose "Lancer (Vera)"

# The battle: the action menu beside the map.
choose "Options Menu"
choose "Inventory"
wait_for "(nothing carried)"
wait_for "/ switches lists"
keys /
choose "Line Rifle [Hand]"
choose "Unequip Line Rifle"
wait_for "You take off the Line Rifle."
# The inventory below is drawn again at once, with the rifle in it (not the closed menu).
wait_for "a) Line Rifle"
screen | grep -qF "Unequip Line Rifle" && fail "the closed action menu is still drawn"
keys /
choose "Line Rifle"
choose "Equip Line Rifle"
choose "Hand"
wait_for "You equip the Line Rifle."
# The inventory lists nothing again, and the equipment menu holds the rifle.
wait_for "(nothing carried)"
keys Escape
# The screen closed and the turn was spent: the next turn's menu is back beside the map.
wait_for "Weapons Menu"
for _ in $(seq 50); do screen | grep -qF "(nothing carried)" || break; sleep 0.1; done
screen | grep -qF "(nothing carried)" && fail "the inventory stays on the screen"

choose "Options Menu"
choose "Quit Game"
wait_for "Draw"
keys Enter
wait_for "Examine Characters"
choose "Exit"
# The main menu's last item lies below its visible rows: Up wraps to it.
wait_for "Start RPG Campaign"
choose "Quit Game" Up
for _ in $(seq 100); do [ -f "$work/exit" ] && break; sleep 0.1; done
grep -qx "EXIT=0" "$work/exit" 2>/dev/null || fail "no clean exit: $(cat "$work/exit" 2>/dev/null)"
echo "ok"
