#!/usr/bin/env bash
# Sets up, builds and then starts koriban10 (setup.sh run [ARGS...]) or runs
# its whole test suite (setup.sh test) on Debian 12. Installs the Debian
# packages it needs, and only those that are missing.
#
# run starts the program in examples/, the bench folder that works on the
# simulated chip, so that the first start finds its command table and
# scripts; relative paths among ARGS are taken from there too.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KORIBAN10_BUILD_DIR:-$here/build}
mode=${1:-}
[ $# -gt 0 ] && shift

packages=(cmake make g++ pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev libftdi1-dev)
# The Debian package: dpkg-shlibdeps computes its dependencies, rsvg-convert
# draws its bitmap icons, lintian checks it.
packages+=(dpkg-dev librsvg2-bin lintian)
# The test of the documented examples decodes a trace with sigrok-cli, as
# docs/ports.md shows.
if [ "$mode" = test ]; then packages+=(sigrok-cli); fi

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Run as root or install sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build_all() {
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build" -j"$(nproc)"
}

case "$mode" in
  run)
    install_missing
    build_all
    cd "$here/examples"
    exec "$build/app/koriban10" "$@"
    ;;
  test)
    install_missing
    build_all
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
    ;;
  *)
    echo "usage: scripts/setup.sh run [KORIBAN10 ARGUMENTS] | scripts/setup.sh test" >&2
    exit 2
    ;;
esac
