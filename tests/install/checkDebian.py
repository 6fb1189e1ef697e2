#!/usr/bin/env python3
"""Builds the Debian package of the build with cpack and checks it as apt and
a user meet it: the control fields, the dependencies (the emulators, the
sandbox and the package of every library the program links), the files it
puts on the system, that apt accepts it, and that the program unpacked from
it into a throw-away root answers and starts there like the staged install.

Usage: checkDebian.py CPACK BUILD_DIR
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

import checkInstall
from checkInstall import APP_ID, check, failures

# What the program starts, which no library link tells.
STARTED_PROGRAMS = ("dosbox", "scummvm", "bubblewrap")


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, timeout=600, **options)


def control_fields(deb):
    """The fields of the package's control file, continuation lines joined."""
    fields = {}
    name = None
    for line in run(["dpkg-deb", "-f", deb]).stdout.splitlines():
        if line[:1] in (" ", "\t") and name:
            fields[name] += "\n" + line.strip()
        elif ":" in line:
            name, value = line.split(":", 1)
            fields[name] = value.strip()
    return fields


def depended_names(depends):
    """The package names of a Depends field (alternatives included, versions
    and architecture qualifiers left out)."""
    names = set()
    for clause in depends.split(","):
        for alternative in clause.split("|"):
            name = re.split(r"[\s(:\[]", alternative.strip(), maxsplit=1)[0]
            if name:
                names.add(name)
    return names


def library_packages(program):
    """The Debian packages of the shared libraries the program links (its
    NEEDED entries; what they load in turn is theirs to depend on)."""
    needed = set(re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]",
                            run(["readelf", "-d", program]).stdout))
    packages = {}
    for line in run(["ldd", program]).stdout.splitlines():
        found = re.match(r"\s*(\S+) => (/\S+)", line)
        if not found or found.group(1) not in needed:
            continue
        soname, path = found.groups()
        owners = set()
        # Debian 12 keeps /lib and /usr/lib apart in dpkg's records.
        for candidate in {path, os.path.realpath(path), path.replace("/usr/lib/", "/lib/", 1),
                          path.replace("/lib/", "/usr/lib/", 1)}:
            answer = run(["dpkg-query", "-S", candidate])
            if answer.returncode == 0:
                # libc6:amd64, libc6-dev:amd64: /path
                for owner_line in answer.stdout.splitlines():
                    if owner_line.startswith("diversion "):
                        continue
                    owner = owner_line.rsplit(": ", 1)[0]
                    owners.update(name.strip().split(":")[0] for name in owner.split(","))
        packages[soname] = owners
    return packages


def check_control(deb, version, program):
    fields = control_fields(deb)
    check(fields.get("Package") == "pelmaro", f"control: Package {fields.get('Package')!r}")
    check(fields.get("Version") == version, f"control: Version {fields.get('Version')!r}")
    check(fields.get("Architecture") == "amd64",
          f"control: Architecture {fields.get('Architecture')!r}")
    check(fields.get("Section") == "games", f"control: Section {fields.get('Section')!r}")
    check(re.match(r".+ <[^<>@\s]+@[^<>@\s]+>$", fields.get("Maintainer", "")) is not None,
          f"control: Maintainer {fields.get('Maintainer')!r}")
    description = fields.get("Description", "")
    check("\n" in description and "DOSBox" in description,
          f"control: Description needs a summary and a text: {description!r}")

    depends = depended_names(fields.get("Depends", ""))
    for name in STARTED_PROGRAMS:
        check(name in depends, f"Depends does not name {name}: {fields.get('Depends')!r}")
    libraries = library_packages(program)
    check("libzip.so.4" in libraries and "libQt6Widgets.so.6" in libraries,
          f"ldd did not list the program's libraries: {sorted(libraries)}")
    for soname, owners in sorted(libraries.items()):
        check(bool(owners & depends),
              f"Depends names no package of {soname} ({sorted(owners)}): "
              f"{fields.get('Depends')!r}")


def check_contents(deb, build):
    listing = run(["dpkg-deb", "-c", deb]).stdout.splitlines()
    entries = {}
    for line in listing:
        # drwxr-xr-x root/root 0 2026-12-13 19:00 ./usr/bin/
        parts = line.split(None, 5)
        if len(parts) == 6:
            path = parts[5].split(" -> ")[0]
            entries[path.rstrip("/")] = (parts[0], parts[1])
    for path, (mode, owner) in entries.items():
        check(path == "." or path == "./usr" or path.startswith("./usr/"),
              f"the package writes outside /usr: {path}")
        check(owner == "root/root", f"{path} belongs to {owner}, not root")
    check(entries.get("./usr/bin/pelmaro", ("",))[0] == "-rwxr-xr-x",
          f"/usr/bin/pelmaro: {entries.get('./usr/bin/pelmaro')}")
    wanted = [
        f"./usr/share/applications/{APP_ID}.desktop",
        f"./usr/share/metainfo/{APP_ID}.metainfo.xml",
        "./usr/share/pelmaro/Config/Languages/English.lan",
    ]
    wanted += [f"./usr/share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png"
               for size in (16, 24, 32, 48, 64, 128, 256)]
    # The sample packages that the build made, every one of them.
    samples = sorted(os.path.basename(path)
                     for path in glob.glob(os.path.join(build, "Data", "ZipGames", "*.zip")))
    check("Biscia.zip" in samples, f"the build made no Biscia.zip: {samples}")
    wanted += [f"./usr/share/pelmaro/Data/ZipGames/{name}" for name in samples]
    for path in wanted:
        check(path in entries, f"the package lacks {path}")


def check_apt_accepts(deb):
    """apt resolves the package's dependencies from the archive (a dry run:
    the test changes nothing on the machine)."""
    if shutil.which("apt-get") is None:
        print("skipped apt's dry run: no apt-get")
        return
    answer = run(["apt-get", "install", "--simulate", "--no-install-recommends", deb],
                 env=dict(os.environ, LC_ALL="C"))
    check(answer.returncode == 0 and re.search(r"^Inst pelmaro ", answer.stdout, re.M),
          f"apt-get install --simulate: {answer.returncode} {answer.stdout[-2000:]!r} "
          f"{answer.stderr!r}")


def main(cpack, build):
    version = checkInstall.project_version(build)
    with tempfile.TemporaryDirectory(prefix="pelmaro-deb-") as work:
        made = run([cpack, "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"),
                    "-B", work])
        deb = os.path.join(work, f"pelmaro_{version}_amd64.deb")
        if made.returncode != 0 or not os.path.isfile(deb):
            sys.exit(f"cpack -G DEB did not make {os.path.basename(deb)}:\n"
                     f"{made.stdout}{made.stderr}\n{os.listdir(work)}")

        root = os.path.join(work, "root")
        unpacked = run(["dpkg-deb", "-x", deb, root])
        if unpacked.returncode != 0:
            sys.exit("dpkg-deb -x failed:\n" + unpacked.stderr)
        program = os.path.join(root, "usr", "bin", "pelmaro")

        check_control(deb, version, program)
        check_contents(deb, build)
        check_apt_accepts(deb)
        checkInstall.check_layout(os.path.join(root, "usr"))
        if os.access(program, os.X_OK):
            # Its libraries are the system's: nothing points the loader elsewhere.
            os.environ.pop("LD_LIBRARY_PATH", None)
            checkInstall.start_staged(program, checkInstall.check_answers(program, version))

    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
