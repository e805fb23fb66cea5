#!/usr/bin/env python3
"""Fails when the build reads a file from a Debian package that scripts/install-deps.sh
does not install, itself or through what its packages depend on.

What the build reads comes from the configured and built build folder: every header a
compiled object included (ninja's dependency log), every system library on a link line,
the .pc file of every module asked of pkg-config as REQUIRED, the package configuration
files found by find_package, and the tools CMake runs. The package owning each file comes
from dpkg's database. Whether a package happens to be installed here does not count: only
the install list and its dependencies do, so a missing install step fails on any machine.

    check_install_deps.py <install-deps.sh> <build folder>
"""
import glob
import os
import re
import subprocess
import sys

SYSTEM_ROOTS = ("/usr/", "/lib/", "/bin/", "/etc/")


def install_list(script):
    text = open(script, encoding="utf-8").read()
    block = re.search(r"^packages=\((.*?)^\)", text, re.S | re.M)
    if not block:
        sys.exit(f"{script}: no packages=( ... ) list")
    words = re.sub(r"#[^\n]*", "", block.group(1)).split()
    return set(words)


def dpkg_status():
    """Installed packages: name -> (dependency groups, provided names)."""
    installed = {}
    with open("/var/lib/dpkg/status", encoding="utf-8", errors="replace") as f:
        for stanza in f.read().split("\n\n"):
            fields = dict(re.findall(r"^([A-Za-z-]+): ?(.*(?:\n .*)*)", stanza, re.M))
            if "install ok installed" not in fields.get("Status", ""):
                continue
            deps = ", ".join(x for x in (fields.get("Pre-Depends"), fields.get("Depends")) if x)
            groups = [[re.split(r"[\s(:]", alt.strip())[0] for alt in group.split("|")]
                      for group in deps.split(",") if group.strip()]
            provides = [re.split(r"[\s(:]", p.strip())[0] for p in fields.get("Provides", "").split(",") if p.strip()]
            installed[fields["Package"]] = (groups, provides)
    return installed


def closure(roots, installed):
    providers = {}
    for name, (_, provides) in installed.items():
        for p in provides:
            providers.setdefault(p, set()).add(name)
    seen, todo = set(), list(roots)
    while todo:
        name = todo.pop()
        for candidate in [name] + sorted(providers.get(name, ())):
            if candidate in installed and candidate not in seen:
                seen.add(candidate)
                for group in installed[candidate][0]:
                    todo.extend(group)
    return seen


def file_owners():
    owners = {}
    for listing in glob.glob("/var/lib/dpkg/info/*.list"):
        package = os.path.basename(listing)[:-5].split(":")[0]
        with open(listing, encoding="utf-8", errors="replace") as f:
            for line in f:
                path = line.rstrip("\n")
                owners.setdefault(path, set()).add(package)
    return owners


def owner_of(path, owners):
    candidates = [path, os.path.realpath(path)]
    # Debian 12 merges /lib into /usr/lib, but packages may list either form.
    for p in list(candidates):
        if p.startswith("/usr/"):
            candidates.append(p[4:])
        elif p.startswith(("/lib/", "/bin/", "/sbin/")):
            candidates.append("/usr" + p)
    for p in candidates:
        if p in owners:
            return owners[p]
    return None


def files_the_build_reads(build):
    files = set()
    deps = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True, check=True).stdout
    files.update(line.strip() for line in deps.splitlines() if line.startswith("    /"))
    ninja = open(os.path.join(build, "build.ninja"), encoding="utf-8").read()
    files.update(re.findall(r"(/usr/lib/[^\s:$]+\.(?:so[.0-9]*|a))\b", ninja))

    cache = open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8").read()
    for prefix, args in re.findall(r"^__pkg_config_arguments_(\w+):INTERNAL=(.*)$", cache, re.M):
        args = args.split(";")
        if "REQUIRED" not in args:
            continue
        for module in args:
            if module in ("REQUIRED", "QUIET", "IMPORTED_TARGET", "GLOBAL", "NO_CMAKE_PATH", "NO_CMAKE_ENVIRONMENT_PATH"):
                continue
            name = re.split(r"[<>=]", module)[0]
            folder = subprocess.run(["pkg-config", "--variable=pcfiledir", name], capture_output=True, text=True).stdout.strip()
            files.add(os.path.join(folder, name + ".pc") if folder else f"<pkg-config module {name} not found>")
    for folder in re.findall(r"^\w+_DIR:PATH=(/.*)$", cache, re.M):
        files.update(glob.glob(os.path.join(folder, "*[Cc]onfig.cmake")))
    for tool in ("CMAKE_CXX_COMPILER", "CMAKE_C_COMPILER", "CMAKE_MAKE_PROGRAM", "PKG_CONFIG_EXECUTABLE", "Python3_EXECUTABLE"):
        found = re.search(rf"^{tool}:\w+=(/.*)$", cache, re.M)
        if found:
            files.add(found.group(1))
    return files


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    script, build = sys.argv[1:]
    listed = install_list(script)
    installed = dpkg_status()
    brought_in = closure(listed, installed)
    owners = file_owners()

    missing = {}
    checked = 0
    for path in sorted(files_the_build_reads(build)):
        if path.startswith("<"):
            missing.setdefault(path, path)
            continue
        if not path.startswith(SYSTEM_ROOTS):
            continue
        packages = owner_of(path, owners)
        if not packages:
            continue
        checked += 1
        if not packages & brought_in:
            missing.setdefault(", ".join(sorted(packages)), path)

    print(f"{len(listed)} packages listed, {len(brought_in)} with their dependencies; "
          f"{checked} system files the build reads")
    if missing:
        print(f"FAIL: {script} does not install what the build needs:")
        for package, path in sorted(missing.items()):
            print(f"  {package} (for {path})")
        return 1
    print("Every package the build reads from is installed by the script.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
