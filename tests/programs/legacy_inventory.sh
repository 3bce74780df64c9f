#!/usr/bin/env bash
# The plain-console game in a terminal, as a player meets it: found a unit, create and
# hire a pilot, buy a mecha, go into battle, open the inventory from the options menu,
# take the rifle off its hand and equip it again; the screen shows each step and the
# battle map comes back when the inventory closes.
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
sock=zk-inventory-$$
session=game
cleanup() {
  tmux -L "$sock" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/generated"
bash "$source/tools/make-run-folder.sh" "$source/data" "$work/generated" "$work/run" >/dev/null
mkdir "$work/config"

screen() { tmux -L "$sock" capture-pane -t "$session" -p "$@"; }
fail() {
  echo "FAIL: $*"
  echo "---- screen ----"
  screen 2>/dev/null || true
  exit 1
}
keys() { tmux -L "$sock" send-keys -t "$session" "$@"; }

# Waits up to 10 seconds for the pane to show the text.
wait_for() {
  for _ in $(seq 100); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "no \"$1\" on the screen"
}

# Moves the highlight (down, or with a second argument that key) until the line holding
# the text is the highlighted one (the menus draw it bright cyan, the battle's action menu
# bright white), then chooses it.
choose() {
  [ $# -gt 1 ] || wait_for "$1"
  local text
  text=$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|/]/\\&/g')
  for _ in $(seq 40); do
    for _ in $(seq 6); do
      if screen -e | grep -F -- "$1" | grep -qE $'\e\\[9[67]m[^\e]*'"$text"; then
        keys Enter
        return 0
      fi
      sleep 0.05
    done
    keys "${2:-Down}"
  done
  fail "could not highlight \"$1\""
}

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
choose "CHAVera.txt"
choose "Hire Character"
wait_for "Vera"
keys Escape
choose "Purchase Hardware"
choose "Halberd.txt"
choose "Buy Halberd for"
wait_for "Halberd bought."
keys Escape
choose "Examine Mecha"
choose "Halberd"
choose "Assign Pilot"
choose "Vera"
wait_for "Halberd (Vera)"
# Out of the action menu and the mecha menu (one key at a time: two quick escapes read as
# one escape sequence).
keys Escape
sleep 0.5
keys Escape
choose "Enter Combat"
choose "Easy"
choose "Halberd (Vera)"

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
