#!/usr/bin/env bash
# Installs the Debian 12 packages the program and its tests need, skipping those present.
# With --office also the spreadsheet application that evaluates the ancient-table workbooks:
# the program needs it at run time, and one test drives it for real. With --format the
# formatter, whose layout of the sources the tests check.
set -euo pipefail
pkgs=(cmake g++ ninja-build qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
      qt6-multimedia-dev libgtest-dev libgmock-dev libbenchmark-dev liberfa-dev ccache
      fonts-dejavu-core xvfb xauth)
for arg in "$@"; do
  case "$arg" in
    --office) pkgs+=(libreoffice-calc-nogui python3-uno) ;;
    --format) pkgs+=(clang-format) ;;
  esac
done
missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
