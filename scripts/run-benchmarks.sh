#!/bin/sh
# Runs every benchmark program in BINDIR.
set -eu
for bench in "$1"/bench_*; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench"
done
