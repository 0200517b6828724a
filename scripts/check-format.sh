#!/bin/sh
# Checks every tracked C++ source and header against the root .clang-format and lists the files
# that clang-format would change; fails when there are any. CLANG_FORMAT names another binary.
set -eu
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}
"$clang_format" --version
unformatted=$(git ls-files -z -- '*.cpp' '*.h' |
  xargs -0 -r -n 8 -P "$(nproc)" sh -c '
    for file; do
      "$0" --dry-run --Werror "$file" >/dev/null 2>&1 || echo "$file"
    done' "$clang_format" | sort)
if [ -n "$unformatted" ]; then
  echo "$unformatted"
  echo "$(echo "$unformatted" | wc -l) files are not formatted as .clang-format says;" \
    "clang-format -i FILE formats one"
  exit 1
fi
echo "All files are formatted."
