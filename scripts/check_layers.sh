#!/usr/bin/env bash
# Checks that every #include "folder/file.h" in src/ and app/ points down the layering:
#   app → ui → browser, tools → widgets → scan, download, lists → engine → platform → core
# scan and download may use lists, never each other; lists uses neither; browser and tools never use
# each other. Prints each include that
# breaks a rule and exits 1 when there is one.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

allowed() {
  case "$1" in
    core) echo "core" ;;
    platform) echo "platform core" ;;
    engine) echo "engine platform core" ;;
    lists) echo "lists engine platform core" ;;
    scan) echo "scan lists engine platform core" ;;
    download) echo "download lists engine platform core" ;;
    widgets) echo "widgets scan download lists engine platform core" ;;
    browser) echo "browser widgets scan download lists engine platform core" ;;
    tools) echo "tools widgets scan download lists engine platform core" ;;
    ui) echo "ui browser tools widgets scan download lists engine platform core" ;;
    *) echo "" ;;
  esac
}

status=0
cd "$root"
while IFS= read -r line; do
  file="${line%%:*}"
  target="$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$line")"
  [[ "$line" =~ \#include\ \"[^/\"]+/ ]] || continue
  case "$file" in
    app/*) continue ;;
    src/*) from="$(cut -d/ -f2 <<<"$file")" ;;
  esac
  ok="$(allowed "$from")"
  if [ -z "$ok" ] || [[ " $ok " != *" $target "* ]]; then
    echo "$file: includes $target/ from $from/: against the layering" >&2
    status=1
  fi
done < <(grep -rn --include='*.h' --include='*.cpp' '^#include "' src app)
exit $status
