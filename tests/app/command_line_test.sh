#!/usr/bin/env bash
# The program as a bench script uses it: exit statuses, stdout, the trace.
set -u
bin=$1
expected_trace=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0

check() {  # check DESCRIPTION EXPECTED_STATUS COMMAND...
  local what=$1 want=$2
  shift 2
  "$@" >out.txt 2>err.txt
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what: exit $got, wanted $want"; cat err.txt; failures=$((failures + 1))
  fi
}

check "help" 0 "$bin" --help
grep -q '^usage: koriban10' out.txt || { echo "FAIL: help text"; failures=$((failures + 1)); }
check "no display for the window" 2 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin" --port sim
grep -q 'no display' err.txt || { echo "FAIL: no word of the missing display"; failures=$((failures + 1)); }
check "unknown option" 2 "$bin" --bogus send 00
check "unknown port" 2 "$bin" --port parallel send 00
check "bad direct base" 2 "$bin" --port direct:0xZZ send 00

check "send on the simulated chip" 0 "$bin" --port sim --trace t.log send A5
grep -qx 'port: simulated chip' err.txt || { echo "FAIL: port not named on stderr"; failures=$((failures + 1)); }
if ! diff -u "$expected_trace" t.log; then echo "FAIL: trace of send A5"; failures=$((failures + 1)); fi

check "status on the simulated chip" 0 "$bin" --port sim status
grep -qxE '[0-9A-F]{2}' out.txt || { echo "FAIL: status byte not printed"; failures=$((failures + 1)); }

check "a port that cannot be opened" 1 "$bin" --port ppdev:/nonexistent/parport --trace m.log send 00 01
[ "$(grep -c '^NG: ' err.txt)" = 2 ] || { echo "FAIL: one report per transfer"; cat err.txt; failures=$((failures + 1)); }
grep -q '^message NG: ' m.log || { echo "FAIL: message not traced"; failures=$((failures + 1)); }

printf '11\r\n40\r\n' >s.txt
check "run" 0 "$bin" --port sim run --output r.txt s.txt
[ "$(wc -l <out.txt)" = 1 ] || { echo "FAIL: run printed $(cat out.txt)"; failures=$((failures + 1)); }
[ "$(wc -c <r.txt)" = 4 ] || { echo "FAIL: received file"; failures=$((failures + 1)); }
check "refused run" 3 "$bin" --port sim run --break 0 s.txt

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for v in --version -V; do
  check "$v" 0 "$bin" "$v"
  grep -qxE 'koriban10 [0-9]+\.[0-9]+\.[0-9]+' out.txt || fail "$v printed $(cat out.txt)"
done
check "-h" 0 "$bin" -h
grep -q '^usage: koriban10' out.txt || fail "-h is not --help"
for word in 'Exit status' '--expect' '--break 01'; do
  grep -q -e "$word" out.txt || fail "help says nothing of $word"
done

# A mistyped byte is a usage error, and nothing at all reaches the port.
check "send with a bad byte" 2 "$bin" --port sim --trace g.log send 00 GG
grep -q '"GG"' err.txt || fail "the bad byte is not named"
if [ -e g.log ] && grep -q '^out 0x378 ' g.log; then fail "send GG wrote the data register"; fi

check "an option after the command" 2 "$bin" status --port sim
grep -q 'options go before the command' err.txt || fail "no word of where options go"
# A usage error is its reason and a pointer to --help: two lines a log can take.
[ "$(wc -l <err.txt)" = 2 ] && grep -qx "Try 'koriban10 --help' for more information." err.txt ||
  fail "a usage error is not two lines: $(cat err.txt)"
grep -q 'koriban10 --port sim status' err.txt || fail "the line is not put right"

printf '40\r\n' >s1.txt
check "one-line script" 3 "$bin" --port sim run s1.txt
grep -q -e '--break 01' err.txt || fail "the refusal does not say how to run one line"
check "one-line script, as the refusal says" 0 "$bin" --port sim run --break 01 s1.txt

printf "'c\r\n11\r\nG0\r\n" >bad.txt
check "a run that showed Input Error!!" 1 "$bin" --port sim run bad.txt
grep -q 'Input Error!!' err.txt || fail "no Input Error!! on stderr"

printf "'status\n11\nFF\n" | check "run from standard input" 0 "$bin" --port sim run -
[ "$(wc -l <out.txt)" = 1 ] || fail "run - printed $(cat out.txt)"
check "run from standard input redirected from a file" 0 "$bin" --port sim run - <s.txt
[ "$(wc -l <out.txt)" = 1 ] || fail "run - <s.txt printed $(cat out.txt)"
check "the received file to standard output" 0 "$bin" --port sim run --output - s.txt
[ "$(wc -c <out.txt)" = 4 ] && grep -qE $'^[0-9A-F]{2}\r$' out.txt || fail "--output - wrote $(od -c out.txt)"

"$bin" --port sim run --output expected.txt s.txt >/dev/null 2>&1
check "run --expect, the same answer" 0 "$bin" --port sim run --expect expected.txt s.txt
printf 'ZZ\r\n00\r\n' >wrong.txt
check "run --expect, another answer" 4 "$bin" --port sim run --expect wrong.txt s.txt
grep -q '^  line 1: received [0-9A-F][0-9A-F], expected ZZ$' err.txt || fail "difference: $(cat err.txt)"
grep -q '^  line 2: received nothing, expected 00$' err.txt || fail "difference: $(cat err.txt)"

# The files the command line names: a command that is not understood
# touches none of them, and every failure says so once.
echo "notes" >notes.txt
check "mistyped command with a trace" 2 "$bin" --port sim --trace notes.txt sned 00
[ "$(cat notes.txt)" = notes ] || { echo "FAIL: the trace file was touched"; failures=$((failures + 1)); }
check "mistyped command with a new trace" 2 "$bin" --port sim --trace new.log sned 00
[ ! -e new.log ] || { echo "FAIL: a trace file was left behind"; failures=$((failures + 1)); }
check "trace over the script" 2 "$bin" --port sim --trace s.txt run s.txt
[ "$(wc -c <s.txt)" = 8 ] || { echo "FAIL: the script was overwritten"; failures=$((failures + 1)); }
check "empty trace name" 2 "$bin" --port sim --trace "" send 00
check "empty output name" 2 "$bin" --port sim run --output "" s.txt
check "trace on a device" 1 "$bin" --port sim --trace /dev/full send 00
grep -q '/dev/full' err.txt || { echo "FAIL: no word of /dev/full"; failures=$((failures + 1)); }
check "trace in use" 1 flock t.log "$bin" --port sim --trace t.log send 00
grep -q 'in use' err.txt || { echo "FAIL: no word of the lock"; cat err.txt; failures=$((failures + 1)); }
# One KiB of trace, then the file may grow no more: one report, status 1,
# and every byte is still sent.
check "trace that cannot be written to its end" 1 bash -c "ulimit -f 1; exec \"\$0\" --port sim --trace big.log send 00 01 02 03" "$bin"
[ "$(grep -c 'Cannot write the trace file' err.txt)" = 1 ] || { echo "FAIL: one report of the trace"; cat err.txt; failures=$((failures + 1)); }
mkfifo fifo
check "script that is a FIFO" 1 timeout 10 "$bin" --port sim run fifo
grep -q 'FIFO' err.txt || { echo "FAIL: no word of the FIFO"; failures=$((failures + 1)); }
check "trace that is a FIFO with no reader" 1 timeout 10 "$bin" --port sim --trace fifo send 00
check "output that is a FIFO" 1 timeout 10 "$bin" --port sim run --output fifo s.txt
check "a name with a line feed" 1 "$bin" --port sim run "$(printf 'no\nsuch')"
[ "$(grep -c . err.txt)" = 2 ] || { echo "FAIL: the name split the message"; cat err.txt; failures=$((failures + 1)); }
# The USB port, on a machine with no FTDI device plugged in.
if ! grep -qs '^0403$' /sys/bus/usb/devices/*/idVendor; then
  check "ftdi with no device" 1 "$bin" --port ftdi send A5
  grep -q 'No FTDI USB device found.*0403:6014.*0403:6010' err.txt ||
    { echo "FAIL: no word of the device looked for"; cat err.txt; failures=$((failures + 1)); }
fi
check "bad ftdi selector" 2 "$bin" --port ftdi:d:1 send 00
check "ports" 0 "$bin" ports
[ "$(tail -n 1 out.txt)" = "$(printf 'sim\tsimulated chip')" ] ||
  { echo "FAIL: ports does not end with the simulated chip"; cat out.txt; failures=$((failures + 1)); }

[ "$failures" = 0 ] && echo "all command-line checks passed"
exit "$failures"
