#!/usr/bin/env bash
# The plain-console game in a terminal, as a player meets it: the main menu shows its
# items, the arrow keys move and Enter chooses, "Quit Game" ends the program with exit
# code 0 after writing the configuration; a terminal too small for the screen gets a
# notice; the end of the input ends the program.
set -euo pipefail
source "$(dirname "$0")/lib/tmux_game.bash"
tmux_session "$1" "$2" legacy

start() { # session columns rows [program]
  session=$1
  tmux -L "$sock" -f /dev/null new-session -d -s "$session" -x "$2" -y "$3" \
    "cd '$work/run' && TERM=xterm-256color bash -c 'echo \$\$ >\"$work/pid\"; exec \"$build/${4:-brask-legacy-debug}\" \"$work/config\"' 2>'$work/stderr-$session'; echo \"EXIT=\$?\" > '$work/exit'; sleep 60"
}

start big 80 25
wait_for "Start RPG Campaign"
for item in "Load RPG Campaign" "New Brask Unit" "Create Character" "View Design Files"; do
  tmux -L "$sock" capture-pane -t "$session" -p | grep -qF "$item" || fail "menu item $item missing"
done

# Up wraps to the last item, "Quit Game"; Enter chooses it.
tmux -L "$sock" send-keys -t "$session" Down Down Up Up Up
# The chosen line stands in the selection colour (bright cyan), the others do not.
row=
for _ in $(seq 100); do
  row=$(tmux -L "$sock" capture-pane -t "$session" -p -e | grep -F "Quit Game" || true)
  grep -qF $'\e[96mQuit Game' <<<"$row" && break
  sleep 0.1
done
grep -qF $'\e[96mQuit Game' <<<"$row" || fail "Quit Game is not highlighted: $row"
tmux -L "$sock" send-keys -t "$session" Enter
for _ in $(seq 100); do [ -f "$work/exit" ] && break; sleep 0.1; done
[ -f "$work/exit" ] || fail "the program did not end on Quit Game"
grep -qx "EXIT=0" "$work/exit" || fail "exit code: $(cat "$work/exit")"
[ -f "$work/config/zkbrask.cfg" ] || fail "zkbrask.cfg not written"
# The terminal was restored: the shell's line follows the program's end.
tmux -L "$sock" capture-pane -t "$session" -p | grep -q "Start RPG Campaign" && fail "screen not restored"

# A terminal of 70 x 20 is smaller than the 80 x 25 screen.
rm -f "$work/exit"
start small 70 20
wait_for "Please enlarge it"
tmux -L "$sock" capture-pane -t "$session" -p | grep -qF "The terminal is 70 x 20" || fail "notice without the size"
# The game still runs behind the notice and quits from its menu.
tmux -L "$sock" send-keys -t "$session" Up Enter
for _ in $(seq 100); do [ -f "$work/exit" ] && break; sleep 0.1; done
grep -qx "EXIT=0" "$work/exit" 2>/dev/null || fail "no clean exit from the small terminal"
# The release flavour reports to standard error; while the screen is open the lines are
# held, and they follow once the terminal is restored.
rm -f "$work/exit"
start release 80 25 brask-legacy
wait_for "Start RPG Campaign"
# (The main menu's own lookups are reported after the screen opened.)
! grep -q "zkbrask:" "$work/stderr-release" || fail "error lines written while the screen is open"
tmux -L "$sock" send-keys -t "$session" Up Enter
for _ in $(seq 100); do [ -f "$work/exit" ] && break; sleep 0.1; done
grep -qx "EXIT=0" "$work/exit" 2>/dev/null || fail "no clean exit of the release flavour"
# The debug flavour logged the same lookups; the release flavour must not lose them.
if grep -q "zkbrask:" "$work/run/debug.log"; then
  grep -q "zkbrask:" "$work/stderr-release" || fail "held error lines lost"
fi
# At the end of its input (nothing to read, or a pipe that has closed) the player is gone:
# the program ends within a second with exit code 1 and a line that says so, the
# terminal restored, nothing saved.
for input in "</dev/null" "printf 2222 |"; do
  rm -f "$work/exit"
  rm -rf "$work/config-eof"
  session=eof$RANDOM
  tmux -L "$sock" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$work/run' && TERM=xterm-256color bash -c '$input \"$build/brask-legacy\" \"$work/config-eof\"' 2>'$work/stderr-eof'; echo \"EXIT=\$?\" > '$work/exit'; sleep 60"
  for _ in $(seq 10); do [ -f "$work/exit" ] && break; sleep 0.1; done
  [ -f "$work/exit" ] || fail "no end within a second at the end of the input ($input)"
  grep -qx "EXIT=1" "$work/exit" || fail "exit code at the end of the input ($input): $(cat "$work/exit")"
  grep -qF "The input has ended; the game stops without saving." "$work/stderr-eof" ||
    fail "no line at the end of the input ($input): $(cat "$work/stderr-eof")"
  [ ! -f "$work/config-eof/zkbrask.cfg" ] || fail "the configuration was written at the end of the input"
done

# A damaged unit file and a full disk are told in the alerting box over the screen,
# which waits for a key, and nothing is lost.
alert_case() { # session command-prefix
  session=$1
  tmux -L "$sock" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$work/run' && TERM=xterm-256color bash -c '$2 exec \"$build/brask-legacy\" \"$work/config-alert\"' 2>/dev/null; sleep 60"
}
mkdir -p "$work/config-alert/SaveGame"
printf '0 -2 0 0 0\r\nStats \r\n-1\r\nname <Broken>\r\n' >"$work/config-alert/SaveGame/ZKUBroken.txt"
cp "$work/config-alert/SaveGame/ZKUBroken.txt" "$work/broken-before"
alert_case damaged ""
wait_for "Start RPG Campaign"
tmux -L "$sock" send-keys -t "$session" Down Down Down Enter
wait_for "Broken"
tmux -L "$sock" send-keys -t "$session" Enter
wait_for "cut short; it was not loaded."
wait_for "Press a key to go on."
tmux -L "$sock" capture-pane -t "$session" -p | grep -qF "ERROR" || fail "the box has no ERROR caption"
tmux -L "$sock" send-keys -t "$session" x
wait_for "Start RPG Campaign"
tmux -L "$sock" capture-pane -t "$session" -p | grep -qF "Press a key" && fail "the box stayed"
cmp -s "$work/broken-before" "$work/config-alert/SaveGame/ZKUBroken.txt" || fail "the damaged file was changed"
tmux -L "$sock" kill-session -t "$session"
# Under a file-size limit writes fail as on a full disk: the program ignores the signal
# the limit would send, so it is not ended by it.
rm -f "$work/config-alert/SaveGame/ZKUBroken.txt"
alert_case full "ulimit -f 0;"
wait_for "Start RPG Campaign"
tmux -L "$sock" send-keys -t "$session" Down Down Enter
wait_for "Enter a name for the new unit"
tmux -L "$sock" send-keys -t "$session" -l "Full"
tmux -L "$sock" send-keys -t "$session" Enter
wait_for "File too large"
tmux -L "$sock" send-keys -t "$session" x
wait_for "Give Up"
tmux -L "$sock" send-keys -t "$session" Down Enter
wait_for "left without saving"
tmux -L "$sock" send-keys -t "$session" x
wait_for "Examine Characters"
tmux -L "$sock" kill-session -t "$session"

# Settings that cannot be written at Quit are told in the box while the screen is open,
# and the program ends with exit code 1.
rm -f "$work/exit"
rm -rf "$work/config-quit"
session=quitfull
tmux -L "$sock" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "cd '$work/run' && TERM=xterm-256color bash -c 'ulimit -f 0; exec \"$build/brask-legacy\" \"$work/config-quit\"' 2>/dev/null; echo \"EXIT=\$?\" > '$work/exit'; sleep 60"
wait_for "Start RPG Campaign"
keys Up Enter
wait_for "File too large"
screen | grep -qF "zkbrask.cfg" || fail "the box does not name the settings file"
[ ! -f "$work/exit" ] || fail "the program ended before the box was read"
keys x
for _ in $(seq 100); do [ -f "$work/exit" ] && break; sleep 0.1; done
grep -qx "EXIT=1" "$work/exit" 2>/dev/null || fail "exit code after a failed settings save: $(cat "$work/exit" 2>/dev/null)"

# Every signal that ends the program restores the terminal. Under the sanitizers a
# fault signal is the sanitizer's to report, and it ends the program with its own code.
sanitized=false
grep -q '^ZK_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null && sanitized=true
for sig in TERM HUP INT QUIT ABRT SEGV BUS USR1 ALRM; do
  rm -f "$work/exit"
  start "signal$sig" 80 25
  wait_for "Start RPG Campaign"
  kill -"$sig" "$(cat "$work/pid")"
  for _ in $(seq 100); do [ -f "$work/exit" ] && break; sleep 0.1; done
  code=$((128 + $(kill -l "$sig")))
  if $sanitized && { [ "$sig" = SEGV ] || [ "$sig" = BUS ]; }; then code=1; fi
  grep -qx "EXIT=$code" "$work/exit" 2>/dev/null || fail "SIG$sig did not end the program: $(cat "$work/exit" 2>/dev/null)"
  sleep 0.3
  screen | grep -q "Start RPG Campaign" && fail "screen not restored after SIG$sig"
  tmux -L "$sock" kill-session -t "$session"
done
echo PASS
