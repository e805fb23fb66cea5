#!/usr/bin/python3
"""Makes the typefaces in resources/ from the npm font packages.

    tools/fonts/make_fonts.py            fetch the pinned packages with `npm pack`
    tools/fonts/make_fonts.py --from DIR use packages already unpacked under DIR
    tools/fonts/make_fonts.py --check    only check the committed faces

Barlow Condensed draws proportional digits unless the text engine applies the
font's `tnum` feature; ours does no shaping, so the tabular forms are baked into
the character map of both Barlow faces here. Every text listed in
design-texts.txt and every name in the factory documents is then checked to
have a glyph in each face that draws it. Needs Debian's python3-fonttools; the
build never runs this script, it uses the committed files.
"""

import argparse
import json
import pathlib
import shutil
import subprocess
import sys
import tarfile
import tempfile

from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parents[2]
RESOURCES = ROOT / "resources"
TEXTS = pathlib.Path(__file__).resolve().parent / "design-texts.txt"

PACKAGES = {
    "@expo-google-fonts/michroma": "0.4.2",
    "@expo-google-fonts/barlow-condensed": "0.4.1",
}

# (package, file inside the package, committed name, bake tabular figures, section of design-texts.txt)
FACES = [
    ("michroma", "400Regular/Michroma_400Regular.ttf", "Michroma-Regular.ttf", False, "display"),
    ("barlow-condensed", "500Medium/BarlowCondensed_500Medium.ttf", "BarlowCondensed-Medium.ttf", True, "text"),
    ("barlow-condensed", "600SemiBold/BarlowCondensed_600SemiBold.ttf", "BarlowCondensed-SemiBold.ttf", True, "text"),
]

LICENCES = {"michroma": "OFL-Michroma.txt", "barlow-condensed": "OFL-BarlowCondensed.txt"}


def fetch_packages(work: pathlib.Path) -> pathlib.Path:
    """Packs the pinned versions with npm (which checks their integrity) and unpacks them."""
    for name, version in PACKAGES.items():
        subprocess.run(["npm", "pack", "--silent", f"{name}@{version}"], cwd=work, check=True,
                       stdout=subprocess.DEVNULL)
    wanted = {f"package/{inner}" for _, inner, _, _, _ in FACES} | {"package/LICENSE_FONT"}
    for archive in work.glob("*.tgz"):
        target = work / archive.name.removeprefix("expo-google-fonts-").rsplit("-", 1)[0]
        # Only the named regular files are taken; nothing in the archive picks a path.
        with tarfile.open(archive) as tar:
            for member in tar.getmembers():
                if member.isfile() and member.name in wanted:
                    out = target / member.name
                    out.parent.mkdir(parents=True, exist_ok=True)
                    out.write_bytes(tar.extractfile(member).read())
    return work


def package_dir(base: pathlib.Path, package: str) -> pathlib.Path:
    """The unpacked package: DIR/<name>, DIR/<name>/package, or npm's DIR/expo-google-fonts-<name>-<version>/package."""
    for folder in [base / package] + sorted(base.glob(f"expo-google-fonts-{package}-*")):
        for candidate in (folder / "package", folder):
            if (candidate / "LICENSE_FONT").is_file():
                return candidate
    sys.exit(f"no unpacked package '{package}' under {base}")


def tabular_substitutions(font: TTFont) -> dict:
    """Glyph name -> tabular glyph name from the single substitutions of the `tnum` feature."""
    gsub = font["GSUB"].table if "GSUB" in font else None
    if gsub is None or gsub.FeatureList is None:
        return {}
    mapping = {}
    for record in gsub.FeatureList.FeatureRecord:
        if record.FeatureTag != "tnum":
            continue
        for index in record.Feature.LookupListIndex:
            lookup = gsub.LookupList.Lookup[index]
            for sub in lookup.SubTable:
                if lookup.LookupType == 7:
                    sub = sub.ExtSubTable
                if hasattr(sub, "mapping"):
                    mapping.update(sub.mapping)
    return mapping


def bake_tabular_figures(font: TTFont) -> int:
    mapping = tabular_substitutions(font)
    changed = 0
    for table in font["cmap"].tables:
        for code, glyph in list(table.cmap.items()):
            if glyph in mapping:
                table.cmap[code] = mapping[glyph]
                changed += 1
    return changed


def read_design_texts() -> dict:
    sections = {}
    current = None
    for line in TEXTS.read_text(encoding="utf-8").splitlines():
        if line.startswith("#") or not line:
            continue
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1], [])
        elif current is not None:
            current.append(line)
    return sections


def factory_names() -> list:
    """Every string of the factory documents, as written and upper-cased (pages show both)."""
    names = []

    def walk(value):
        if isinstance(value, str):
            names.extend([value, value.upper()])
        elif isinstance(value, dict):
            for item in value.values():
                walk(item)
        elif isinstance(value, list):
            for item in value:
                walk(item)

    for document in sorted(RESOURCES.glob("*.json")):
        walk(json.loads(document.read_text(encoding="utf-8")))
    return names


def missing_glyphs(font: TTFont, texts: list) -> set:
    cmap = font.getBestCmap()
    return {ch for text in texts for ch in text if ord(ch) not in cmap}


def digit_advances(font: TTFont) -> set:
    cmap = font.getBestCmap()
    return {font["hmtx"][cmap[ord(d)]][0] for d in "0123456789"}


def check(texts: dict, names: list) -> bool:
    ok = True
    for _, _, committed, tabular, section in FACES:
        font = TTFont(RESOURCES / committed)
        missing = missing_glyphs(font, texts.get(section, []) + names)
        if missing:
            ok = False
            print(f"{committed}: no glyph for {' '.join(sorted(repr(c) for c in missing))}")
        if tabular and len(digit_advances(font)) != 1:
            ok = False
            print(f"{committed}: digits differ in width")
    return ok


def make(base: pathlib.Path) -> None:
    for package, inner, committed, tabular, _ in FACES:
        source = package_dir(base, package) / inner
        if not tabular:
            shutil.copyfile(source, RESOURCES / committed)
            continue
        font = TTFont(source, recalcTimestamp=False)
        if bake_tabular_figures(font) == 0:
            sys.exit(f"{committed}: the font has no tabular figures to bake")
        font.save(RESOURCES / committed)
    for package, licence in LICENCES.items():
        shutil.copyfile(package_dir(base, package) / "LICENSE_FONT", RESOURCES / licence)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--from", dest="source", type=pathlib.Path, help="folder with the unpacked packages")
    parser.add_argument("--check", action="store_true", help="only check the committed faces")
    args = parser.parse_args()

    if not args.check:
        if args.source is not None:
            make(args.source)
        else:
            with tempfile.TemporaryDirectory() as work:
                make(fetch_packages(pathlib.Path(work)))

    if not check(read_design_texts(), factory_names()):
        return 1
    print("faces ok: every design text has its glyphs, Barlow digits are tabular")
    return 0


if __name__ == "__main__":
    sys.exit(main())
