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
