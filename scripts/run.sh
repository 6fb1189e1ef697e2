#!/usr/bin/env bash
# Sets up what is missing, builds a Release build and starts Pelmaro.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELMARO_TESTS=OFF
cmake --build "$root/build/release" -j2
exec "$root/build/release/pelmaro" "$@"
