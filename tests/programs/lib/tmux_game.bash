# Helpers of the program tests that play a text deliverable in a tmux terminal; sourced
# by the scripts.
#   tmux_session BUILD SOURCE NAME  sets $build and $source, a temporary $work (removed
#                                   at exit with the tmux server), the server's socket
#                                   $sock, the run folder $work/run made from the
#                                   tree's data and an empty configuration folder
#                                   $work/config
#   screen [ARGS]                   the pane of $session as text (capture-pane ARGS)
#   fail MESSAGE                    ends the test with the message and the screen
#   wait_for TEXT                   waits for the text on the screen, $wait_seconds
#                                   (10) seconds at most
#   keys KEY...                     sends the keys to $session
#   choose TEXT [KEY]               moves the highlight down (or with KEY) until the
#                                   line holding the text is the highlighted one (the
#                                   menus draw it bright cyan, the battle's action menu
#                                   bright white), then chooses it with Enter
wait_seconds=10

tmux_session() {
  build=$1 source=$2
  work=$(mktemp -d)
  sock=zk-$3-$$
  trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
  mkdir -p "$work/generated"
  bash "$source/tools/make-run-folder.sh" "$source/data" "$work/generated" "$work/run" >/dev/null
  mkdir "$work/config"
}

screen() { tmux -L "$sock" capture-pane -t "$session" -p "$@"; }

fail() {
  echo "FAIL: $*"
  echo "---- screen ----"
  screen 2>/dev/null || true
  exit 1
}

wait_for() {
  for _ in $(seq $((wait_seconds * 10))); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "no \"$1\" on the screen"
}

keys() { tmux -L "$sock" send-keys -t "$session" "$@"; }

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
