#!/usr/bin/env bash
# A new campaign on the plain console, as a new player starts one: Start RPG Campaign,
# a quick-start character, the first scene of the adventure; "X" saves (the message is
# shown, the files are written), "Q" goes back to the main menu, Load RPG Campaign lists
# the save and brings back the same scene at the same time of day (the combat loop
# ticks once before the next turn, so the clock reads a second later); Quit Game ends the
# program cleanly.
set -euo pipefail
source "$(dirname "$0")/lib/tmux_game.bash"
tmux_session "$1" "$2" campaign
session=campaign
wait_seconds=20
keys() { tmux -L "$sock" send-keys -t "$session" "$@"; sleep 0.3; }
# The clock to the minute: the restored game takes up the turn one game second on.
clock() { screen | grep -oE "Day [0-9]+, [0-9]+:[0-9]+" | head -1; }

tmux -L "$sock" -f /dev/null new-session -d -s "$session" -x 100 -y 30 \
  "cd '$work/run' && TERM=xterm-256color ZK_SEED=4242 '$build/brask-legacy' '$work/config' 2>'$work/stderr'; echo \"EXIT=\$?\" > '$work/exit'; sleep 60"
wait_for "Start RPG Campaign"
keys Enter
wait_for "Quick start"
keys Enter
wait_for "Male"
keys Enter
wait_for "What is your name?"
tmux -L "$sock" send-keys -t "$session" "Ada Test" Enter
# The adventure greets the newcomer with two notices before the first turn.
wait_for "Port Kessel"
keys Space
keys Space
wait_for "Ada Test"
wait_for "The lanes of Port Kessel"
before=$(clock)
[ -n "$before" ] || fail "no clock on the map screen"

keys X
wait_for "Game saved."
[ -f "$work/config/SaveGame/RPGAda%20Test.txt" ] || fail "no campaign save written"
[ -f "$work/config/SaveGame/PHONEAda%20Test.txt" ] || fail "no address book written"
keys Q
wait_for "Load RPG Campaign"

keys Down Enter
# The save is listed by the name it holds.
wait_for "Ada Test"
screen | grep -qF "RPGAda" && fail "the save list shows the file name"
keys Enter
wait_for "Day "
after=$(clock)
[ "$after" = "$before" ] || fail "restored at $after, saved at $before"

keys Q
wait_for "Load RPG Campaign"
keys Up Up Enter # the menu keeps its last choice, Load RPG Campaign
for _ in $(seq 100); do [ -f "$work/exit" ] && break; sleep 0.1; done
grep -qx "EXIT=0" "$work/exit" 2>/dev/null || fail "exit code: $(cat "$work/exit" 2>/dev/null)"
echo PASS
