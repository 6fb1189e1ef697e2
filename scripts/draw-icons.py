#!/usr/bin/env python3
"""Draws Pelmaro's own icons as SVG files, one per icon, into a folder.

  draw-icons.py OUTPUT_FOLDER      writes NAME.svg for every icon
  draw-icons.py --list            prints the names, one a line

The program's icon, the toolbar's buttons and the small state icons of the
list share one look: drawn on a 24 unit grid with round strokes in one dark
ink, filled with a few colours that mean the same everywhere (green adds or
plays, red takes away, gold is a favourite, teal is installed), and a small
round badge in the lower right corner for what a button does to its
subject. A filter button shows the state icon it filters on with a funnel
badge, so the list's rows and the filters speak the same language.

Only the standard library is used, so that a fresh machine can draw them.
"""

import math
import os
import sys

INK = "#37474f"
PAPER = "#fafafa"
GREEN = "#2e7d32"
RED = "#c62828"
GOLD = "#f9a825"
TEAL = "#00838f"
BLUE = "#1565c0"
PURPLE = "#6a1b9a"
GREY = "#90a4ae"
TAN = "#d7a86e"
FOLDER = "#ffca28"
SCREEN = "#263238"
PROMPT = "#69f0ae"

STROKE = f'stroke="{INK}" stroke-width="1.5" stroke-linejoin="round" stroke-linecap="round"'


def svg(*parts):
    body = "\n  ".join(parts)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" '
            f'viewBox="0 0 24 24">\n  {body}\n</svg>\n')


def badge(colour, symbol):
    """A round badge in the lower right corner, ringed in white so that it
    stands off the picture beneath it."""
    return (f'<circle cx="17.5" cy="17.5" r="5.75" fill="{colour}" stroke="#ffffff" '
            f'stroke-width="1.5"/>{symbol}')


def white(path, width=1.8):
    return (f'<path d="{path}" fill="none" stroke="#ffffff" stroke-width="{width}" '
            'stroke-linecap="round" stroke-linejoin="round"/>')


PLUS = white("M17.5 14.5v6M14.5 17.5h6")
MINUS = white("M14.5 17.5h6")
ARROW_DOWN = white("M17.5 14.3v6M15 18l2.5 2.5 2.5-2.5")


def funnel():
    return ('<circle cx="17.5" cy="17.5" r="5.75" fill="#455a64" stroke="#ffffff" '
            'stroke-width="1.5"/>'
            '<path d="M14.2 14.8h6.6l-2.5 3v2.9l-1.6 0.8v-3.7z" fill="#ffffff"/>')


# The subjects, each drawn to fill the grid; a badge covers the corner.
def package():
    return (f'<path d="M3 8l9-4.5 9 4.5v9.5l-9 4.5-9-4.5z" fill="{TAN}" {STROKE}/>'
            f'<path d="M3 8l9 4.5 9-4.5M12 12.5v9.5" fill="none" {STROKE}/>'
            f'<path d="M7.5 5.75l9 4.5" fill="none" stroke="{INK}" stroke-width="1.2" '
            'stroke-dasharray="1.5 1.2"/>')


def folder():
    return (f'<path d="M2.5 6.5a1.5 1.5 0 0 1 1.5-1.5h5l2 2h9a1.5 1.5 0 0 1 1.5 1.5v10'
            f'a1.5 1.5 0 0 1-1.5 1.5h-16a1.5 1.5 0 0 1-1.5-1.5z" fill="{FOLDER}" {STROKE}/>'
            f'<path d="M2.5 10h19" fill="none" {STROKE}/>')


def page():
    return (f'<path d="M5 2.5h9.5l4.5 4.5v14.5h-14z" fill="{PAPER}" {STROKE}/>'
            f'<path d="M14.5 2.5v4.5h4.5" fill="none" {STROKE}/>'
            f'<path d="M8 10.5h7M8 13.5h4" fill="none" stroke="{GREY}" stroke-width="1.5" '
            'stroke-linecap="round"/>')


def tray():
    return (f'<path d="M3 14.5v5a1.5 1.5 0 0 0 1.5 1.5h15a1.5 1.5 0 0 0 1.5-1.5v-5h-5'
            f'l-1.5 2h-5l-1.5-2z" fill="{GREY}" {STROKE}/>')


def star(fill, outline=INK):
    return (f'<path d="M12 2.5l2.8 5.8 6.2 0.9-4.5 4.4 1.1 6.3-5.6-3-5.6 3 1.1-6.3-4.5-4.4 '
            f'6.2-0.9z" fill="{fill}" stroke="{outline}" stroke-width="1.5" '
            'stroke-linejoin="round"/>')


def check_disc(colour=TEAL):
    return (f'<circle cx="12" cy="12" r="9.25" fill="{colour}" stroke="{INK}" '
            'stroke-width="1.5"/>' + white("M7.5 12.3l3 3 6-6.3", 2.4))


def monitor():
    return (f'<rect x="2.5" y="3.5" width="19" height="13.5" rx="1.5" fill="{SCREEN}" '
            f'{STROKE}/>'
            f'<path d="M9 21h6M12 17v4" fill="none" {STROKE}/>'
            f'<path d="M6 8l3 2.25-3 2.25M10.5 13h4.5" fill="none" stroke="{PROMPT}" '
            'stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round"/>')


def pointer():
    """The arrow of a point-and-click adventure."""
    return (f'<path d="M5 2.5l13.5 11.5-6.2 0.6 3.6 6.6-2.8 1.4-3.5-6.7-4.6 4.1z" '
            f'fill="{PURPLE}" stroke="{INK}" stroke-width="1.5" stroke-linejoin="round"/>')


def window():
    return (f'<rect x="2.5" y="3.5" width="19" height="17" rx="1.5" fill="{PAPER}" {STROKE}/>'
            f'<path d="M2.5 5a1.5 1.5 0 0 1 1.5-1.5h16a1.5 1.5 0 0 1 1.5 1.5v3h-19z" '
            f'fill="{BLUE}" {STROKE}/>'
            '<path d="M15.5 5.75h1.5M18.5 5.75h0.01" stroke="#ffffff" stroke-width="1.2" '
            'stroke-linecap="round"/>')


def disc():
    return (f'<circle cx="12" cy="12" r="9.25" fill="#cfd8dc" stroke="{INK}" '
            'stroke-width="1.5"/>'
            '<path d="M12 5.5a6.5 6.5 0 0 1 6.5 6.5" fill="none" stroke="#ffffff" '
            'stroke-width="1.5" stroke-linecap="round"/>'
            f'<circle cx="12" cy="12" r="2.5" fill="#ffffff" stroke="{INK}" '
            'stroke-width="1.5"/>')


def warning():
    return (f'<path d="M12 2.5l10 17.5h-20z" fill="{RED}" stroke="{INK}" stroke-width="1.5" '
            'stroke-linejoin="round"/>' + white("M12 8.5v5.5", 2.2) +
            '<circle cx="12" cy="17" r="1.2" fill="#ffffff"/>')


def not_installed():
    return (f'<circle cx="12" cy="12" r="9.25" fill="{PAPER}" stroke="{GREY}" '
            'stroke-width="1.5" stroke-dasharray="3 2"/>'
            f'<path d="M12 6.5v10M8 12.5l4 4 4-4" fill="none" stroke="{GREY}" '
            'stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>')


def gear():
    teeth = []
    for i in range(8):
        a = math.radians(i * 45)
        x, y = 12 + 8.2 * math.cos(a), 12 + 8.2 * math.sin(a)
        teeth.append(f"M{12 + 5.5 * math.cos(a):.2f} {12 + 5.5 * math.sin(a):.2f}"
                     f"L{x:.2f} {y:.2f}")
    return (f'<path d="{" ".join(teeth)}" stroke="{INK}" stroke-width="4.2" '
            'stroke-linecap="round"/>'
            f'<path d="{" ".join(teeth)}" stroke="{GREY}" stroke-width="1.6" '
            'stroke-linecap="round"/>'
            f'<circle cx="12" cy="12" r="6.25" fill="{GREY}" stroke="{INK}" stroke-width="1.5"/>'
            f'<circle cx="12" cy="12" r="2.5" fill="#ffffff" stroke="{INK}" stroke-width="1.5"/>')


def sliders():
    return (f'<path d="M3.5 6h17M3.5 12h17M3.5 18h17" fill="none" {STROKE}/>'
            f'<circle cx="8" cy="6" r="2.4" fill="{PURPLE}" {STROKE}/>'
            f'<circle cx="16" cy="12" r="2.4" fill="{PURPLE}" {STROKE}/>'
            f'<circle cx="10" cy="18" r="2.4" fill="{PURPLE}" {STROKE}/>')


def list_lines():
    return (f'<rect x="3" y="3" width="18" height="18" rx="2" fill="{PAPER}" {STROKE}/>'
            f'<path d="M6.5 7.5h11M6.5 11h11M6.5 14.5h5" fill="none" stroke="{GREY}" '
            'stroke-width="1.6" stroke-linecap="round"/>')


ICONS = {
    # The program's own icon, as the desktop shows it (draw-pictures.py draws
    # the same picture as PNG files for the icon theme).
    "pelmaro": '<defs><linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">'
               '<stop offset="0" stop-color="#141e5a"/><stop offset="1" stop-color="#283c96"/>'
               '</linearGradient></defs>'
               '<rect x="0" y="0" width="24" height="24" rx="4.5" fill="url(#tile)"/>'
               '<path d="M4.5 6.75H18.75V17.25H6.75V12" fill="none" stroke="#46dc5a" '
               'stroke-width="1.5"/>'
               '<rect x="6" y="10.5" width="1.5" height="1.5" fill="#fadc3c"/>'
               '<path d="M12 8.7l3.3 3.3-3.3 3.3-3.3-3.3z" fill="#ffffff"/>',

    "addGameButton": package() + badge(GREEN, PLUS),
    "addFolderButton": folder() + badge(GREEN, PLUS),
    "createGameButton": page() + badge(BLUE, white("M15.3 19.7l4.4-4.4M15.3 19.7v-1.8h1.8")),
    "archiveGameButton": package() + badge(BLUE, ARROW_DOWN),
    "installGameButton": tray() + f'<path d="M12 2.5v11M7.5 9l4.5 4.5 4.5-4.5" fill="none" '
                                  f'stroke="{GREEN}" stroke-width="2.6" stroke-linecap="round" '
                                  'stroke-linejoin="round"/>',
    "uninstallGameButton": tray() + f'<path d="M12 13.5v-11M7.5 7l4.5-4.5 4.5 4.5" fill="none" '
                                    f'stroke="{RED}" stroke-width="2.6" stroke-linecap="round" '
                                    'stroke-linejoin="round"/>',
    "configureGameButton": gear(),
    "playGameButton": f'<circle cx="12" cy="12" r="9.25" fill="{GREEN}" stroke="{INK}" '
                      'stroke-width="1.5"/>'
                      '<path d="M9.75 7.5v9l7-4.5z" fill="#ffffff" stroke="#ffffff" '
                      'stroke-width="1" stroke-linejoin="round"/>',
    "setupGameButton": sliders(),
    "removeGameButton": list_lines() + badge(RED, MINUS),
    "addToFavouriteButton": star("#fff3c4", GOLD) + badge(GREEN, PLUS),
    "filterForFavouriteButton": star(GOLD) + funnel(),
    "filterForInstalledButton": check_disc() + funnel(),
    "filterForScummVMButton": pointer() + funnel(),
    "filterForDosboxButton": monitor() + funnel(),
    "filterForWindowsButton": window() + funnel(),
    "filterForCDButton": disc() + funnel(),
    "filterForAlphaButton": f'<path d="M3.5 5.5h11M3.5 10h8.5M3.5 14.5h6M3.5 19h3.5" '
                            f'fill="none" {STROKE}/>'
                            f'<path d="M18.5 4v15M15.5 16l3 3 3-3" fill="none" stroke="{BLUE}" '
                            'stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>',
    "aboutButton": f'<circle cx="12" cy="12" r="9.25" fill="{BLUE}" stroke="{INK}" '
                   'stroke-width="1.5"/>'
                   + white("M9.3 9.4a2.8 2.8 0 1 1 3.9 2.6c-0.8 0.3-1.2 0.9-1.2 1.7v0.6", 2.2)
                   + '<circle cx="12" cy="17.3" r="1.3" fill="#ffffff"/>',

    "stateInstalled": check_disc(),
    "stateNotInstalled": not_installed(),
    "stateFavourite": star(GOLD),
    "stateDosbox": monitor(),
    "stateScummvm": pointer(),
    "stateWindows": window(),
    "stateUnavailable": warning(),
}


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    if argv[1] == "--list":
        print("\n".join(ICONS))
        return
    folder_path = argv[1]
    os.makedirs(folder_path, exist_ok=True)
    for name, body in ICONS.items():
        with open(os.path.join(folder_path, name + ".svg"), "w", encoding="utf-8") as out:
            out.write(svg(body))


if __name__ == "__main__":
    main(sys.argv)
