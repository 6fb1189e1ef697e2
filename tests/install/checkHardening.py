#!/usr/bin/env python3
"""Builds a small program with the program's hardening (cmake/hardening.cmake)
in each build type and reads what its executable carries: every build but
Debug has a stack protector, full RELRO and a position independent
executable; the optimised ones also the checked calls of _FORTIFY_SOURCE.
Debug, the build the sanitizers run in, gets none of it. Then configures the
program itself as Release and reads the commands that would build it: every
compile and the link of pelmaro carry the flags.

Usage: checkHardening.py CMAKE CXX SOURCE_DIR
"""

import os
import re
import subprocess
import sys
import tempfile

# Build type: (hardened, fortified).
BUILD_TYPES = {
    "Release": (True, True),
    "RelWithDebInfo": (True, True),
    "MinSizeRel": (True, True),
    "": (True, False),
    "Debug": (False, False),
}


def readelf(*arguments):
    return subprocess.run(["readelf", "-W", *arguments], capture_output=True, text=True,
                          check=True).stdout


def properties(executable):
    header = readelf("-h", executable)
    dynamic = readelf("-d", executable)
    segments = readelf("-l", executable)
    symbols = readelf("--dyn-syms", executable)
    return {
        "pie": re.search(r"Type:\s+DYN", header) is not None
        and re.search(r"FLAGS_1.*\bPIE\b", dynamic) is not None,
        "relro": "GNU_RELRO" in segments,
        "bind now": re.search(r"\bBIND_NOW\b|FLAGS_1.*\bNOW\b", dynamic) is not None,
        "stack protector": "__stack_chk_fail" in symbols,
        "fortified": "__snprintf_chk" in symbols,
    }


def check_program_commands(cmake, compiler, source, work, failures):
    build = os.path.join(work, "program")
    configured = subprocess.run(
        [cmake, "-S", source, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
         "-DPELMARO_TESTS=OFF", f"-DCMAKE_CXX_COMPILER={compiler}"],
        capture_output=True, text=True)
    if configured.returncode != 0:
        failures.append("the program did not configure as Release: " + configured.stderr)
        return
    commands = subprocess.run(["ninja", "-C", build, "-t", "commands", "pelmaro"],
                              capture_output=True, text=True).stdout.splitlines()
    compiles = [line for line in commands if " -c " in line]
    links = [line for line in commands if " -o pelmaro " in line]
    if len(compiles) < 10 or len(links) != 1:
        failures.append(f"Release: {len(compiles)} compiles and {len(links)} links of pelmaro")
    for line in compiles:
        for flag in ("-fstack-protector-strong", "-D_FORTIFY_SOURCE=2"):
            if flag not in line.split():
                failures.append(f"Release: a compile lacks {flag}: {line}")
    for line in links:
        for flag in ("-pie", "-Wl,-z,relro,-z,now"):
            if flag not in line.split():
                failures.append(f"Release: the link lacks {flag}: {line}")


def main(cmake, compiler, source):
    failures = []
    probe = os.path.join(source, "tests", "install", "hardening")
    with tempfile.TemporaryDirectory(prefix="pelmaro-hardening-") as work:
        for build_type, (hardened, fortified) in BUILD_TYPES.items():
            build = os.path.join(work, build_type or "none")
            configured = subprocess.run(
                [cmake, "-S", probe, "-B", build, f"-DCMAKE_BUILD_TYPE={build_type}",
                 f"-DCMAKE_CXX_COMPILER={compiler}", f"-DPELMARO_SOURCE_DIR={source}"],
                capture_output=True, text=True)
            built = configured.returncode == 0 and subprocess.run(
                [cmake, "--build", build], capture_output=True, text=True)
            if not built or built.returncode != 0:
                failures.append(f"{build_type or 'no build type'}: the probe did not build: "
                                f"{configured.stdout}{configured.stderr}"
                                f"{built.stdout + built.stderr if built else ''}")
                continue
            found = properties(os.path.join(build, "probe"))
            wanted = {"pie": hardened, "relro": hardened, "bind now": hardened,
                      "stack protector": hardened, "fortified": fortified}
            # Debian's compiler makes PIE and partial RELRO by default: Debug
            # is only held to what the project adds.
            if not hardened:
                del wanted["pie"], wanted["relro"]
            for name, value in wanted.items():
                if found[name] != value:
                    failures.append(f"{build_type or 'no build type'}: {name} is {found[name]}, "
                                    f"should be {value}")
        check_program_commands(cmake, compiler, source, work, failures)
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
