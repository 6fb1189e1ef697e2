#!/usr/bin/env python3
"""Installs the build into a staging folder (DESTDIR) and checks the layout a
Linux desktop expects: the program, its own folder with the English language
file and the sample games, the menu entry, the icons and the AppStream entry
(named by the program's reverse-DNS identifier, and valid for
desktop-file-validate and appstreamcli), that the installed program answers
--help and --version, and that it starts from the staging folder on an X
server of its own.

Usage: checkInstall.py CMAKE BUILD_DIR
"""

import configparser
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

APP_ID = "io.github.pelmaro.Pelmaro"

failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def png_size(path):
    with open(path, "rb") as picture:
        head = picture.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def validate_desktop_files(usr):
    """The menu entry and the AppStream entry pass the tools that desktops
    and software centres check them with."""
    desktop = os.path.join(usr, "share", "applications", APP_ID + ".desktop")
    metainfo = os.path.join(usr, "share", "metainfo", APP_ID + ".metainfo.xml")
    for tool, command in (("desktop-file-validate", ["desktop-file-validate", desktop]),
                          ("appstreamcli", ["appstreamcli", "validate", "--no-net",
                                            "--explain", metainfo])):
        if shutil.which(tool) is None:
            failures.append(f"{tool} is missing: scripts/setup.sh installs it")
            continue
        run = subprocess.run(command, capture_output=True, text=True, timeout=120)
        # desktop-file-validate ends with 0 on warnings too: any line is a finding.
        check(run.returncode == 0 and (tool != "desktop-file-validate" or not run.stdout.strip()),
              f"{tool}: {run.returncode} {run.stdout!r} {run.stderr!r}")


def start_staged(program, environment):
    """The staged program starts from its own folder on an X server and
    opens its first window (the first start asks for the language)."""
    if shutil.which("xvfb-run") is None or shutil.which("xwininfo") is None:
        print("skipped the staged start: xvfb-run and xwininfo come with scripts/setup.sh")
        return
    with tempfile.TemporaryDirectory(prefix="pelmaro-staged-") as home:
        shown = dict(environment, QT_QPA_PLATFORM="xcb", HOME=home,
                     XDG_CONFIG_HOME=os.path.join(home, "config"),
                     XDG_DATA_HOME=os.path.join(home, "data"),
                     XDG_CACHE_HOME=os.path.join(home, "cache"),
                     XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
        for folder in ("config", "data", "cache", "runtime"):
            os.makedirs(os.path.join(home, folder), mode=0o700)
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "startStaged.sh")
        # The search for a free display starts apart from the other tests'.
        command = ["xvfb-run", "-a", "-n", "180", "-s", "-screen 0 1280x1024x24", "sh", script,
                   program, home]
        run = subprocess.run(command, env=shown, capture_output=True, text=True, timeout=240)
        result = ""
        if os.path.isfile(os.path.join(home, "result")):
            with open(os.path.join(home, "result")) as written:
                result = written.read()
        log = ""
        if os.path.isfile(os.path.join(home, "program.log")):
            with open(os.path.join(home, "program.log"), errors="replace") as written:
                log = written.read()
        check("window=yes" in result and "running=yes" in result,
              f"the staged program did not open its window: {result!r} {run.stdout!r} "
              f"{run.stderr!r} {log!r}")
        check("ERROR: AddressSanitizer" not in log and "runtime error" not in log,
              f"the staged program reported an error: {log!r}")


def check_layout(usr):
    """What cmake --install put under usr/ (a staging folder or an unpacked
    package): the files and what the desktop tools say of them."""
    program = os.path.join(usr, "bin", "pelmaro")
    check(os.access(program, os.X_OK), "bin/pelmaro is missing or not executable")

    folder = os.path.join(usr, "share", "pelmaro")
    check(os.path.isfile(os.path.join(folder, "Config", "Languages", "English.lan")),
          "share/pelmaro/Config/Languages/English.lan is missing")
    samples = os.path.join(folder, "Data", "ZipGames")
    check(os.path.isfile(os.path.join(samples, "Biscia.zip")),
          "share/pelmaro/Data/ZipGames/Biscia.zip is missing")
    if os.path.isdir(samples):
        for name in os.listdir(samples):
            check(name.endswith(".zip"), "not a package in ZipGames: " + name)

    desktop = os.path.join(usr, "share", "applications", APP_ID + ".desktop")
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    check(entry.read(desktop) == [desktop], f"share/applications/{APP_ID}.desktop is missing")
    if entry.has_section("Desktop Entry"):
        section = entry["Desktop Entry"]
        check(section.get("Type") == "Application", "desktop entry: Type")
        check(section.get("Exec", "").split()[0] == "pelmaro", "desktop entry: Exec")
        check(section.get("Icon") == APP_ID, "desktop entry: Icon")
        check("Game" in section.get("Categories", "").split(";"), "desktop entry: Categories")

    for size in (16, 24, 32, 48, 64, 128, 256):
        icon = os.path.join(usr, "share", "icons", "hicolor", f"{size}x{size}", "apps",
                            APP_ID + ".png")
        check(os.path.isfile(icon) and png_size(icon) == (size, size),
              f"icon {size}x{size} missing or of the wrong size")

    metainfo = os.path.join(usr, "share", "metainfo", APP_ID + ".metainfo.xml")
    try:
        component = ElementTree.parse(metainfo).getroot()
        check(component.get("type") == "desktop-application", "metainfo: component type")
        check(component.findtext("id") == APP_ID, "metainfo: id")
        check(component.findtext("launchable") == APP_ID + ".desktop", "metainfo: launchable")
        check(component.findtext("provides/binary") == "pelmaro", "metainfo: binary")
        check(bool(component.findtext("summary")), "metainfo: summary")
    except (OSError, ElementTree.ParseError) as error:
        failures.append(f"metainfo: {error}")
    validate_desktop_files(usr)


def check_answers(program, version_text):
    """The installed program answers on the terminal without a display, and
    returns the environment it did so in."""
    # No display is set: the answers must not need one.
    quiet = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    quiet["QT_QPA_PLATFORM"] = "xcb"
    quiet["ASAN_OPTIONS"] = "detect_leaks=0"
    version = subprocess.run([program, "--version"], env=quiet, capture_output=True,
                             text=True, timeout=60)
    check(version.returncode == 0 and version.stdout == f"Pelmaro {version_text}\n",
          f"--version: {version.returncode} {version.stdout!r} {version.stderr!r}")
    helped = subprocess.run([program, "--help"], env=quiet, capture_output=True,
                            text=True, timeout=60)
    check(helped.returncode == 0 and helped.stdout.startswith("Usage: pelmaro")
          and "--version" in helped.stdout and "--play ID" in helped.stdout,
          f"--help: {helped.returncode} {helped.stdout!r} {helped.stderr!r}")
    # A wrong command line is told before any window system is needed.
    wrong = subprocess.run([program, "--no-such-option"], env=quiet,
                           capture_output=True, text=True, timeout=60)
    check(wrong.returncode == 2 and "--help" in wrong.stderr,
          f"an unknown option: {wrong.returncode} {wrong.stderr!r}")
    # --play without a game is a wrong command line, like an unknown option.
    bare = subprocess.run([program, "--play"], env=quiet, capture_output=True,
                          text=True, timeout=60)
    check(bare.returncode == 2 and "identifier" in bare.stderr,
          f"--play without a game: {bare.returncode} {bare.stderr!r}")
    return quiet


def project_version(build):
    """The version the build was configured with (project() in CMakeLists.txt)."""
    with open(os.path.join(build, "CMakeCache.txt")) as cache:
        for line in cache:
            if line.startswith("CMAKE_PROJECT_VERSION:"):
                return line.split("=", 1)[1].strip()
    return ""


def main(cmake, build):
    with tempfile.TemporaryDirectory(prefix="pelmaro-install-") as stage:
        environment = dict(os.environ, DESTDIR=stage)
        result = subprocess.run([cmake, "--install", build, "--prefix", "/usr"],
                                env=environment, capture_output=True, text=True)
        if result.returncode != 0:
            sys.exit("cmake --install failed:\n" + result.stdout + result.stderr)
        usr = os.path.join(stage, "usr")
        check_layout(usr)
        program = os.path.join(usr, "bin", "pelmaro")
        if os.access(program, os.X_OK):
            start_staged(program, check_answers(program, project_version(build)))

    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
