#!/usr/bin/env bash
# What the plain-console screens leave on the terminal, as a player meets them: the name
# box of a new unit stands alone, with nothing of the title behind it; the headquarters'
# credits leave the console's lines whole; the battle map's frame and the information
# frame beside it have corners and no other "+" (the marks of the directions the map can
# still scroll are arrows); the look cursor's range line keeps its double blank.
set -euo pipefail
export LC_ALL=C.UTF-8 # the checks count characters, the arrows among them
source "$(dirname "$0")/lib/tmux_game.bash"
tmux_session "$1" "$2" screens
session=screens
mkdir "$work/config/SaveGame"
cp "$(dirname "$0")/fixtures/ZKUTester.txt" "$work/config/SaveGame/"

tmux -L "$sock" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "cd '$work/run' && TERM=xterm-256color ZK_SEED=7 '$build/brask-legacy' '$work/config' 2>'$work/stderr'; echo \"EXIT=\$?\" > '$work/exit'; sleep 60"

# The name box covers columns 8 to 71 of rows 9 to 14; everything else is blank.
choose "New Brask Unit"
wait_for "Enter a name for the new unit"
row=0
while IFS= read -r line; do
  row=$((row + 1))
  if [ "$row" -ge 9 ] && [ "$row" -le 14 ]; then
    line="${line:0:7}${line:71}"
  fi
  [ -z "${line// /}" ] || fail "row $row shows \"$line\" beside the name box"
done < <(screen)
keys Escape
wait_for "Start RPG Campaign"

choose "Load Brask Unit"
choose "Tester"
# The headquarters' credits stand on the row above the console's first one, which they
# leave whole.
choose "Create New Character"
choose "Quick start"
choose "Male"
wait_for "What is your name?"
keys Cato Enter
wait_for "> Cato is saved among the character files: Hire Character takes the new"
wait_for '$99962'
choose "Enter Combat"
choose "Easy"
choose "Wren (Ada)"
wait_for "Weapons Menu"
# The top row: the map frame's corners at columns 1 and 49, the information frame's at 50
# and 80; between them only lines and scroll arrows (or the terminal's stand-ins for them).
top=$(screen | head -1)
[[ "$top" =~ ^\+[-▲^]{47}\+\+-{28}\+$ ]] || fail "the top row is \"$top\""
# The map frame's right column, rows 2 to 19: its line or the arrows of the east.
right=
while IFS= read -r line; do right+=${line:48:1}; done < <(screen | sed -n 2,19p)
[[ "$right" =~ ^[|►\>]{18}$ ]] || fail "the map frame's right column is \"$right\""

choose "Info Menu"
choose "Examine Map"
keys 6
for _ in $(seq 50); do screen | grep -qE "Range: [0-9]+  Cover: " && break; sleep 0.1; done
screen | grep -qE "Range: [0-9]+  Cover: " || fail "no range line with its double blank"
keys Escape
sleep 0.5
keys Escape
choose "Options Menu"
choose "Quit Game"
wait_for "Draw"
keys Enter
choose "Exit"
wait_for "Start RPG Campaign"
choose "Quit Game" Up
for _ in $(seq 100); do [ -f "$work/exit" ] && break; sleep 0.1; done
grep -qx "EXIT=0" "$work/exit" 2>/dev/null || fail "no clean exit: $(cat "$work/exit" 2>/dev/null)"
echo PASS
