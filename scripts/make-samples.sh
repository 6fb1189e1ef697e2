#!/usr/bin/env bash
# Makes the sample game packages that the first start offers to import:
#   make-samples.sh PELMARO-PACK OUTPUT-FOLDER WORK-FOLDER
# Biscia, the project's own DOS game, is assembled from its source; the free
# ScummVM games come from the Debian packages that scripts/setup.sh installs
# and are skipped when they are not installed. A package that is newer than
# everything it is made from is left as it is.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
pack="$1"
out="$2"
work="$3"
samples="$root/samples"
draw="$root/scripts/draw-pictures.py"
mkdir -p "$out" "$work"

# True when $1 is missing or older than any of the other files.
outdated() {
    local target="$1"
    shift
    [ -e "$target" ] || return 0
    local source
    for source in "$@" "$pack" "$draw" "${BASH_SOURCE[0]}"; do
        [ "$source" -nt "$target" ] && return 0
    done
    return 1
}

# Biscia.
zip="$out/Biscia.zip"
if outdated "$zip" "$samples/biscia/biscia.asm" "$samples/biscia/description.txt"; then
    rm -rf "$work/biscia"
    mkdir -p "$work/biscia/files"
    nasm -f bin -o "$work/biscia/files/BISCIA.COM" "$samples/biscia/biscia.asm"
    python3 "$draw" snapshot biscia "$work/biscia/snapshot.png"
    "$pack" --name "Biscia" --loader Dosbox --command "BISCIA.COM" \
        --description "$samples/biscia/description.txt" --snapshot "$work/biscia/snapshot.png" \
        "$work/biscia/files" "$zip"
    echo "made $zip"
fi

# The ScummVM games: data folder, ScummVM identifier, name, description.
debian=/usr/share/scummvm
while IFS='|' read -r data id name description; do
    [ -n "$data" ] || continue
    zip="$out/$name.zip"
    if [ ! -d "$debian/$data" ]; then
        echo "skipped $name: $debian/$data is not installed"
        rm -f "$zip"
        continue
    fi
    if outdated "$zip" "$samples/scummvm/$description" "$debian/$data"; then
        stage="$work/$id-$(basename "$data")"
        rm -rf "$stage"
        mkdir -p "$stage"
        # The Debian folders share files through symbolic links, which a
        # package never holds: copy what they point at.
        cp -RL "$debian/$data/." "$stage/files"
        python3 "$draw" title "${name% (*}" "$stage/title.png"
        "$pack" --name "$name" --loader ScummVM --scummvm-id "$id" \
            --description "$samples/scummvm/$description" --snapshot "$stage/title.png" \
            "$stage/files" "$zip"
        rm -rf "$stage"
        echo "made $zip"
    fi
done <<'GAMES'
lure-of-the-temptress/it|lure|Lure of the Temptress (Italiano)|lure-it.txt
lure-of-the-temptress/en|lure|Lure of the Temptress (English)|lure-en.txt
drascula/en|drascula|Drascula - The Vampire Strikes Back|drascula.txt
flight-of-the-amazon-queen|queen|Flight of the Amazon Queen|queen.txt
beneath-a-steel-sky|sky|Beneath a Steel Sky|sky.txt
GAMES
