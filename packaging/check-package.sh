#!/usr/bin/env bash
# Builds koriban10's Debian package from a build directory, unpacks it into
# a scratch root and checks what a user would get: the program, the menu
# entry and its icons, the manual page, the operator's guides with their
# screenshots and the bench folder of examples, the copyright and changelog,
# dependencies on Debian's Qt 6 runtime packages; and lintian's verdict,
# where any error or warning, or a binary without Debian's hardening, fails.
#
# usage: packaging/check-package.sh [BUILD_DIR]    (default: build)
#
# Needs cmake, dpkg-dev (dpkg-shlibdeps), desktop-file-utils, man-db,
# groff-base, librsvg2-bin (the bitmap icons) and lintian. Installs nothing
# itself.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${KORIBAN10_BUILD_DIR:-$here/build}}
case "$build" in /*) ;; *) build=$PWD/$build ;; esac

missing=()
for tool in cmake cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog desktop-file-validate man lexgrog groff \
    rsvg-convert lintian; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "check-package: missing ${missing[*]}" \
       "(Debian: cmake dpkg-dev desktop-file-utils man-db groff-base librsvg2-bin lintian)" >&2
  exit 1
fi

# Configuring again picks up tools installed since the last run
# (rsvg-convert for the bitmap icons) and guides added to docs/.
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" >/dev/null
else
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j"$(nproc)" >"$build/check-package-build.log" 2>&1 || {
  tail -n 50 "$build/check-package-build.log" >&2
  echo "check-package: the build failed (whole log: $build/check-package-build.log)" >&2
  exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log" >&2
  echo "check-package: cpack failed" >&2
  exit 1
}
debs=("$scratch"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "check-package: expected one .deb, cpack made: ${debs[*]}" >&2
  exit 1
fi
deb=${debs[0]}
root=$scratch/root
dpkg -x "$deb" "$root"
echo "check-package: $(basename "$deb")"

passes=0
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
pass() {
  echo "ok: $*"
  passes=$((passes + 1))
}

# --- the files --------------------------------------------------------------
expect_file() {
  if [ -f "$root/$1" ] && [ -s "$root/$1" ]; then pass "/$1"; else fail "the package has no /$1"; fi
}
expect_file usr/bin/koriban10
[ -x "$root/usr/bin/koriban10" ] || fail "/usr/bin/koriban10 is not executable"
desktop=usr/share/applications/koriban10.desktop
expect_file "$desktop"
expect_file usr/share/icons/hicolor/scalable/apps/koriban10.svg
expect_file usr/share/man/man1/koriban10.1.gz
doc=usr/share/doc/koriban10
expect_file usr/lib/udev/rules.d/60-koriban10-ftdi.rules
for guide in operator-guide.md ports.md; do
  if [ -f "$here/docs/$guide" ]; then
    expect_file "$doc/$guide"
  else
    echo "note: docs/$guide is not written yet; not looked for"
  fi
done
# The developers' README (set-up script, benchmarks) is no guide for the
# operator.
[ ! -e "$root/$doc/README.md" ] || fail "/$doc/README.md is the developers' README"
expect_file "$doc/copyright"
expect_file "$doc/changelog.Debian.gz"
# The bench folder, whole: every file of it that the project holds (in a
# checkout, what git tracks; files left there by trying it do not count).
if examples=$(git -C "$here" ls-files examples 2>/dev/null) && [ -n "$examples" ]; then :; else
  examples=$(cd "$here" && ls -d examples/*)
fi
for example in $examples; do
  expect_file "$doc/examples/$(basename "$example")"
done

# Every relative link of an installed page resolves where it is installed.
links_ok=1
while IFS= read -r page; do
  while IFS= read -r target; do
    target=${target%%#*}
    case "$target" in ''|*://*|mailto:*) continue ;; esac
    if [ ! -e "$(dirname "$page")/$target" ]; then
      fail "${page#"$root"} links to $target, which is not installed"
      links_ok=0
    fi
  done < <(grep -o '\]([^)]*)' "$page" | sed 's/^](//; s/)$//')
done < <(find "$root/$doc" -name '*.md')
[ "$links_ok" = 1 ] && pass "the links of the installed pages resolve"

# The changelog's newest entry is this package's version.
if [ -f "$root/$doc/changelog.Debian.gz" ]; then
  logged=$(gzip -dc "$root/$doc/changelog.Debian.gz" | dpkg-parsechangelog -l- -S Version)
  if [ "$logged" = "$(dpkg-deb -f "$deb" Version)" ]; then
    pass "changelog.Debian.gz: version $logged"
  else
    fail "changelog.Debian.gz names $logged, the package is $(dpkg-deb -f "$deb" Version)"
  fi
fi

# The bitmaps are drawn at build time by rsvg-convert, which the build
# cache found (the build was set up again above); a PNG states its width and
# height in bytes 16 to 23.
rsvg=$(sed -n 's/^KORIBAN10_RSVG_CONVERT:FILEPATH=//p' "$build/CMakeCache.txt")
if [ -n "$rsvg" ] && [ "${rsvg%NOTFOUND}" = "$rsvg" ]; then
  for size in 48 64; do
    png=usr/share/icons/hicolor/${size}x${size}/apps/koriban10.png
    expect_file "$png"
    if [ -f "$root/$png" ]; then
      read -r -a header < <(od -An -tu1 -j16 -N8 "$root/$png")
      width=$(((header[0] << 24) | (header[1] << 16) | (header[2] << 8) | header[3]))
      height=$(((header[4] << 24) | (header[5] << 16) | (header[6] << 8) | header[7]))
      [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "/$png is ${width}x${height}, not ${size}x${size}"
    fi
  done
else
  fail "the build found no rsvg-convert, so the package has no bitmap icons"
fi

# Nothing outside /usr, and nothing under /usr/local.
stray=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr; cd "$root" && find ./usr -maxdepth 1 -name local)
[ -z "$stray" ] || fail "files outside /usr or in /usr/local: $stray"

# --- the menu entry ---------------------------------------------------------
if [ -f "$root/$desktop" ]; then
  if out=$(desktop-file-validate "$root/$desktop" 2>&1) && [ -z "$out" ]; then
    pass "desktop-file-validate"
  else
    fail "desktop-file-validate: ${out:-failed}"
  fi
  entry() { sed -n "s/^$1=//p" "$root/$desktop"; }
  # From the menu the program starts with no arguments, so it opens the
  # window on the port that auto finds.
  [ "$(entry Exec)" = koriban10 ] || fail "Exec is '$(entry Exec)', not koriban10"
  [ -x "$root/usr/bin/$(entry Exec)" ] || fail "Exec names no program of the package"
  [ "$(entry Icon)" = koriban10 ] || fail "Icon is '$(entry Icon)', not koriban10"
  [ "$(entry Terminal)" = false ] || fail "Terminal is not false"
  for category in Development Electronics; do
    case ";$(entry Categories);" in
      *";$category;"*) ;;
      *) fail "Categories '$(entry Categories)' lack $category" ;;
    esac
  done
fi

# --- the control fields -----------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = koriban10 ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = electronics ] || fail "Section is '$(field Section)'"
[ "$(field Maintainer)" = "koriban10 developers <koriban10@developers.invalid>" ] ||
  fail "Maintainer is '$(field Maintainer)'"
depends=$(field Depends)
echo "Depends: $depends"
for qt in libqt6core6 libqt6gui6 libqt6widgets6; do
  # dpkg-shlibdeps names the package with a lowest version.
  re=", $qt( \([^)]*\))?,"
  if [[ ", $depends," =~ $re ]]; then
    pass "depends on $qt"
  else
    fail "Depends does not name $qt"
  fi
done

# The ftdi port's library.
re=", libftdi1-2( \([^)]*\))?,"
if [[ ", $depends," =~ $re ]]; then pass "depends on libftdi1-2"; else fail "Depends does not name libftdi1-2"; fi

# --- the manual page --------------------------------------------------------
page=$root/usr/share/man/man1/koriban10.1.gz
if [ -f "$page" ]; then
  gzip -dc "$page" >"$scratch/koriban10.1"
  if out=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$scratch/koriban10.1" 2>&1) && [ -z "$out" ]; then
    pass "groff -man -ww: no warnings"
  else
    fail "groff -man -ww: ${out:-failed}"
  fi
  # man as a user would run it, on the page as installed. Its seccomp
  # sandbox fails in some containers, which has nothing to do with the page.
  if out=$(LC_ALL=C.UTF-8 MANWIDTH=80 MANPAGER=cat PAGER=cat MAN_DISABLE_SECCOMP=1 \
      man --warnings -l "$page" 2>&1 >"$scratch/man.txt") && [ -z "$out" ] && [ -s "$scratch/man.txt" ]; then
    pass "man -l: reads without warnings"
  else
    fail "man -l: ${out:-no output}"
  fi
  # whatis and apropos find the page by its NAME line.
  if out=$(lexgrog "$page" 2>&1); then pass "lexgrog: ${out#*: }"; else fail "lexgrog: $out"; fi

  # Every command and option of the program's own usage text has its place
  # in the manual, so the two cannot drift apart unnoticed. One line a
  # paragraph, so no name is broken across lines.
  groff -man -Tascii -P-cbou -rLL=1000n "$scratch/koriban10.1" 2>/dev/null >"$scratch/plain.txt"
  usage=$("$root/usr/bin/koriban10" --help)
  names=$(awk '/^Commands:/ { on = 1; next } /^Options:/ { on = 2; next } /^[^ ]/ { on = 0 }
               on == 1 && /^  [a-z]/ { line = $0; sub(/^  /, "", line); sub(/  .*/, "", line)
                                       gsub(/\[[^]]*\]|[A-Z][A-Z.]*|\|/, " ", line); print line }
               on == 2 && /^  --/ { print $1 }' <<<"$usage" | tr -s ' ' '\n' | grep -E '^-?-?[a-z]' | sort -u)
  [ -n "$names" ] || fail "no commands found in koriban10 --help"
  sed -n '/^COMMANDS$/,/^PORTS$/p' "$scratch/plain.txt" >"$scratch/commands.txt"
  for name in $names; do
    grep -qw -- "$name" "$scratch/commands.txt" ||
      fail "the manual's COMMANDS and OPTIONS do not tell '$name' of koriban10 --help"
  done
  pass "the manual tells every command and option of --help:" $names
  for section in NAME SYNOPSIS DESCRIPTION COMMANDS OPTIONS PORTS FILES "EXIT STATUS" ENVIRONMENT \
      "PARALLEL PORT ACCESS" EXAMPLES "SEE ALSO"; do
    grep -qx "$section" "$scratch/plain.txt" || fail "the manual has no section $section"
  done
fi

# --- the program, as packaged -----------------------------------------------
# A stripped binary that still starts and talks to the simulated chip
# without a display.
if [ -x "$root/usr/bin/koriban10" ]; then
  if out=$("$root/usr/bin/koriban10" --port sim reset 2>&1); then
    pass "koriban10 --port sim reset: ${out//$'\n'/ }"
  else
    fail "koriban10 --port sim reset: $out"
  fi
fi

# --- lintian ----------------------------------------------------------------
# No error and no warning; and, among its informational tags, none that says
# the program lacks a hardening flag (bindnow, fortify, relro, PIE).
lintian_status=0
LC_ALL=C.UTF-8 lintian -I --fail-on error,warning "$deb" >"$scratch/lintian.txt" 2>&1 || lintian_status=$?
if [ "$lintian_status" -ne 0 ]; then
  fail "lintian (exit $lintian_status):"$'\n'"$(cat "$scratch/lintian.txt")"
elif grep -q 'hardening-' "$scratch/lintian.txt"; then
  fail "lintian: hardening missing:"$'\n'"$(grep 'hardening-' "$scratch/lintian.txt")"
else
  pass "lintian: no errors, no warnings, hardened"
  if [ -s "$scratch/lintian.txt" ]; then sed 's/^/  /' "$scratch/lintian.txt"; fi
fi

# The installed bench folder works with the installed program: a user
# button's script, copied out as the guide says, gives its promised answer.
if [ -x "$root/usr/bin/koriban10" ] && [ -f "$root/$doc/examples/KORIBAN10.ini" ]; then
  cp -r "$root/$doc/examples" "$scratch/bench"
  promise=$(sed -n "s/^'Answer on the simulated chip: \([0-9A-F ]*\).*/\1/p" "$scratch/bench/play.txt" | xargs)
  if got=$(cd "$scratch/bench" && "$root/usr/bin/koriban10" --port sim run --user 10 2>/dev/null | xargs) &&
      [ -n "$promise" ] && [ "$got" = "$promise" ]; then
    pass "the installed examples: run --user 10 prints $got"
  else
    fail "the installed examples: run --user 10 printed '$got', play.txt promises '$promise'"
  fi
fi

echo "check-package: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
