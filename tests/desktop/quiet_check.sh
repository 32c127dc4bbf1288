#!/usr/bin/env bash
# quiet_check.sh PACKAGE TOOL ARGUMENTS...: runs a validator, which passes only when it exits 0
# and says nothing beyond its success line: hints and pedantic remarks count as findings too.
# Exits 77, which CTest takes as a skip, when the tool is not installed.
set -u
export LC_ALL=C.UTF-8
package=$1
tool=$2
shift 2
if ! command -v "$tool" >/dev/null; then
  echo "SKIP: $tool is missing (Debian package $package, which scripts/install-deps.sh installs)"
  exit 77
fi
output=$("$tool" "$@" 2>&1)
status=$?
[ -n "$output" ] && printf '%s\n' "$output"
findings=$(printf '%s\n' "$output" | grep -v -e '^$' -e '^✔ Validation was successful\.$')
if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
  echo "FAIL: $tool $* (exit status $status)"
  exit 1
fi
