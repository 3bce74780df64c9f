#!/usr/bin/env bash
# make-run-folder.sh DATA GENERATED RUN: a working folder for the game in which Image/
# and Sound/ hold the generated files beside the tree's own ones, and the other data
# folders are links to the tree's.
set -euo pipefail
data=$1 generated=$2 run=$3
mkdir -p "$run"
for dir in Design Series GameData doc; do
  ln -sfn "$data/$dir" "$run/$dir"
done
# The version stamp of the message tables sits at the top of the data folder.
ln -sf "$data/txt_stamp.txt" "$run/txt_stamp.txt"
for dir in Image Sound; do
  rm -rf "$run/$dir"
  mkdir -p "$run/$dir"
  for f in "$generated/$dir"/* "$data/$dir"/*; do
    if [ -e "$f" ]; then ln -sf "$f" "$run/$dir/"; fi
  done
done
