#!/bin/bash
# The bash completion of orvane-ctl, loaded into a plain bash (without the bash-completion
# package): what it offers after each start of a command line.
# Usage: CompletionTest.sh <completion file>
set -u
source "$1" || exit 1
failures=0

# expect "<words, the last one being completed>" "<words that must be offered>" ["<absent>"]
expect() {
  read -r -a COMP_WORDS <<<"orvane-ctl $1"
  [[ $1 == *" " || -z $1 ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _orvane_ctl
  local got=" ${COMPREPLY[*]} " word
  for word in $2; do
    if [[ $got != *" $word "* ]]; then
      echo "after '$1': '$word' not offered (got:$got)"
      failures=$((failures + 1))
    fi
  done
  for word in ${3-}; do
    if [[ $got == *" $word "* ]]; then
      echo "after '$1': '$word' offered (got:$got)"
      failures=$((failures + 1))
    fi
  done
}

expect "" "info settings status ping echo dat cal monitor --port --json"
expect "se" "settings" "status"
expect "settings " "get apply reset"
expect "settings reset " "--yes" "--no-save"
expect "settings apply f.beacon --n" "--no-save"
expect "--port SIM dat " "send queue"
expect "dat queue " "set clear status"
expect "dat send 3 hi --type " "one-way request request-usbl"
expect "cal mag" "mag-defaults mag-reset mag-calc" "acc-calc"
expect "status --" "--count --groups --interval" "--no-save"
expect "status --groups " "env att mag acc raw comp all"
expect "ping 3 --" "--count --interval --timeout" "--groups"
expect "--baud " "9600 115200"
expect "--port S" "SIM"
exit $((failures > 0))
