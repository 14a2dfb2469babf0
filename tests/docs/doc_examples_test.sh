#!/usr/bin/env bash
# Every example command of the README, the guides, examples/README.md and
# the manual page, run as written in a fresh copy of examples/, the folder
# the documentation sends its readers to; and every script of examples/
# against the answer its comment promises.
#
# usage: doc_examples_test.sh KORIBAN10_BINARY SOURCE_DIR
#
# An example is a line of a code block (fenced, or indented by four blanks
# in Markdown; between .EX and .EE in the manual page) that starts with
# `koriban10` or `sigrok-cli`, or pipes into `koriban10`. The lines of one
# page run in order in one copy of examples/, so a later line may use a file
# an earlier one wrote. What a line is held to:
# - a comment `# prints A B` on the line: stdout, its lines joined by
#   blanks, is exactly `A B`;
# - a comment `# exits N`: the exit status is N; otherwise it is 0;
# - no command word after the options: it opens the window, which must
#   still be running, quietly, after a few seconds (offscreen, no display);
# - `--port ppdev` or `direct`, or the default port `auto`: where no
#   /dev/parport0 exists, auto is the simulated chip and ppdev or direct must
#   fail with one error report (exit 1); where a port exists, the example is
#   skipped, since a test must not drive a real chip;
# - sigrok-cli (skipped when it is not installed): each line it prints is
#   on the page as an indented output line.
set -u
bin=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
ran=0
skipped=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The program as the examples name it.
mkdir "$work/bin"
ln -s "$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")" "$work/bin/koriban10"
export PATH="$work/bin:$PATH"
export QT_QPA_PLATFORM=offscreen

have_port=0
[ -e /dev/parport0 ] && have_port=1

# The example lines of one page, one a line of output.
markdown_examples() {
  awk '
    /^[[:space:]]*```/ { fenced = !fenced; next }
    {
      line = $0
      if (!fenced && line !~ /^    /) next
      sub(/^[[:space:]]+/, "", line)
      sub(/^\$ /, "", line)
      if (line ~ /\[-|\[[A-Z]|\{-/) next  # a synopsis, not an example
      if (line ~ /^(koriban10|sigrok-cli)([[:space:]]|$)/ || line ~ /\|[[:space:]]*koriban10[[:space:]]/) print line
    }' "$1"
}
man_examples() {
  awk '/^\.EX/ { on = 1; next } /^\.EE/ { on = 0 } on' "$1" | sed 's/\\-/-/g; s/\\(aq/'"'"'/g; s/\\\\/\\/g' |
    grep -E '^(koriban10|sigrok-cli)([[:space:]]|$)|\|[[:space:]]*koriban10[[:space:]]'
}

# The word after koriban10's options, empty for the window; and its port.
command_word() {
  local -a words
  read -r -a words <<<"${1%%#*}"
  local i=1
  while [ $i -lt ${#words[@]} ]; do
    case ${words[$i]} in
      --port | --trace) i=$((i + 2)) ;;
      --port=* | --trace=*) i=$((i + 1)) ;;
      --) echo "${words[$((i + 1))]:-}"; return ;;
      -*) echo "${words[$i]}"; return ;;
      *) echo "${words[$i]}"; return ;;
    esac
  done
}
port_of() {
  local re='--port[= ]([a-z]+)'
  if [[ ${1%%#*} =~ $re ]]; then echo "${BASH_REMATCH[1]}"; else echo auto; fi
}

run_example() {  # run_example PAGE LINE
  local page=$1 line=$2 where="${1#"$src"/}: $2"
  local comment="" want_status=0 want_out=""
  echo "example: $where"
  [[ $line == *'#'* ]] && comment=${line#*#}
  local re='prints ([^#]*)$'
  [[ $comment =~ $re ]] && want_out=$(echo "${BASH_REMATCH[1]}" | xargs)
  re='exits ([0-9]+)'
  [[ $comment =~ $re ]] && want_status=${BASH_REMATCH[1]}

  if [[ $line == sigrok-cli* ]]; then
    if ! command -v sigrok-cli >/dev/null; then
      echo "skip (no sigrok-cli): $where"; skipped=$((skipped + 1)); return
    fi
    ran=$((ran + 1))
    bash -c "$line" >"$work/out.txt" 2>"$work/err.txt" || { fail "$where: exit $?"; cat "$work/err.txt"; return; }
    [ -s "$work/out.txt" ] || { fail "$where: printed nothing"; return; }
    local shown
    while IFS= read -r shown; do
      grep -qxF "    $shown" "$page" || fail "$where: prints '$shown', which the page does not show"
    done <"$work/out.txt"
    return
  fi

  local port word
  port=$(port_of "$line")
  word=$(command_word "$line")
  if [ "$have_port" = 1 ] && [ "$port" != sim ]; then
    echo "skip (a real port is here): $where"; skipped=$((skipped + 1)); return
  fi
  ran=$((ran + 1))
  if [ -z "$word" ]; then
    # The window: started, it keeps running until it is closed.
    timeout 3 bash -c "$line" >"$work/out.txt" 2>"$work/err.txt"
    local status=$?
    [ "$status" = 124 ] || { fail "$where: the window ended with exit $status"; cat "$work/err.txt"; }
    grep -q 'KORIBAN10.ini\|NG' "$work/err.txt" && { fail "$where: the window said:"; cat "$work/err.txt"; }
    return
  fi
  case $port in
    ppdev | direct)
      want_status=1
      ;;
  esac
  timeout 20 bash -c "$line" >"$work/out.txt" 2>"$work/err.txt"
  local status=$?
  [ "$status" = "$want_status" ] || { fail "$where: exit $status, wanted $want_status"; cat "$work/err.txt"; return; }
  if [ "$port" = ppdev ] || [ "$port" = direct ]; then
    [ "$(grep -c '^NG: ' "$work/err.txt")" -ge 1 ] || fail "$where: no error report for the missing port"
  fi
  if [ -n "$want_out" ]; then
    local got
    got=$(xargs <"$work/out.txt")
    [ "$got" = "$want_out" ] || fail "$where: printed '$got', the page says '$want_out'"
  fi
}

for page in README.md docs/operator-guide.md docs/ports.md examples/README.md packaging/koriban10.1; do
  [ -f "$src/$page" ] || { fail "$page is missing"; continue; }
  rm -rf "$work/examples"
  cp -r "$src/examples" "$work/examples"
  cd "$work/examples" || exit 1
  if [[ $page == *.1 ]]; then lines=$(man_examples "$src/$page"); else lines=$(markdown_examples "$src/$page"); fi
  [ -n "$lines" ] || { echo "note: no examples in $page"; continue; }
  while IFS= read -r line <&3; do
    run_example "$src/$page" "$line" </dev/null
  done 3<<<"$lines"
done

# The scripts of examples/ give what their comments say, on a chip fresh
# from start.
rm -rf "$work/examples"
cp -r "$src/examples" "$work/examples"
cd "$work/examples" || exit 1
for script in *.txt; do
  promise=$(sed -n "s/^'Answer on the simulated chip: \([0-9A-F ]*\).*/\1/p" "$script" | xargs)
  [ -n "$promise" ] || { fail "examples/$script promises no answer"; continue; }
  ran=$((ran + 1))
  got=$(koriban10 --port sim run "$script" 2>"$work/err.txt" | xargs)
  [ "$got" = "$promise" ] || { fail "examples/$script answers '$got', its comment says '$promise'"; cat "$work/err.txt"; }
  grep -q . "$work/err.txt" && ! grep -qvx 'port: simulated chip' "$work/err.txt" || { fail "examples/$script: messages:"; cat "$work/err.txt"; }
done

# The first start outside a bench folder: the window opens without a box and
# says once on stderr that there is no table.
mkdir "$work/empty" && cd "$work/empty" || exit 1
timeout 3 koriban10 --port sim >"$work/out.txt" 2>"$work/err.txt"
status=$?
ran=$((ran + 1))
[ "$status" = 124 ] || fail "the window without a table ended with exit $status"
[ "$(grep -c 'no KORIBAN10.ini in' "$work/err.txt")" = 1 ] || { fail "the missing table is not said once:"; cat "$work/err.txt"; }

echo "$ran examples ran, $skipped skipped, $failures failed"
[ "$failures" = 0 ]
