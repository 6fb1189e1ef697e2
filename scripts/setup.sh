#!/usr/bin/env bash
# Installs, with apt-get and only when missing, every Debian package needed to
# build, test and run Pelmaro. Never asks a question.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-svg-dev libzip-dev libdeflate-dev zlib1g-dev libgtest-dev libgmock-dev
  xvfb xauth x11-utils fonts-dejavu-core zip unzip libarchive-tools p7zip-full python3 nasm
  dosbox scummvm bubblewrap
  # The Debian package (cpack -G DEB) and the checks of the desktop files.
  dpkg-dev file desktop-file-utils appstream
  # Free games of Debian, packed into sample packages at build time.
  lure-of-the-temptress drascula flight-of-the-amazon-queen beneath-a-steel-sky
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
else
  sudo_cmd=(sudo -n)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
