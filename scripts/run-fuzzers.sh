#!/bin/sh
# Runs every fuzzer in BINDIR for SECONDS, starting from its committed corpus in fuzz/corpus/<name>.
# New inputs go to a scratch corpus so the committed one stays as reviewed.
set -eu
bindir=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
for fuzzer in "$bindir"/*_fuzzer; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  scratch="$root/fuzz-corpus-work/$name"
  mkdir -p "$scratch"
  echo "== $name for ${seconds}s"
  "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$scratch/" "$scratch" "$root/fuzz/corpus/$name" || status=1
done
exit $status
