#!/usr/bin/env python3
"""The include edges between the project's folders, and the ones it forbids.

Reads every `#include "..."` of the sources (engine/, game/, app/, tools/,
tests/, bench/, fuzz/), gives each file the layer of its folder and fails
when a file includes a layer it may not use. docs/ARCHITECTURE.md explains
the layers; this table is the same picture in code:

    engine                  the 2D engine; knows nothing of the game
    extensions, persistence on the engine only; assets on nothing
    base                    game/core, game/objects, game/collision (they use
                            each other: a scene's root is a game object, an
                            object owns its collision shape)
    building                game/building: generation, on base alone
    the game's floors       each on the floors below it only, lowest first:
      inventory             game/inventory: the player's items
      level                 game/level: the world and its small interfaces
      actors                game/actors: the player and the zombies
      gui                   game/gui: windows, HUD, menu, message manager
      play                  game/controls, game/map, game/teaching (none of
                            them uses another)
      run                   game/run: the scene context and the run's hooks
      autoplay              game/autoplay: the bot
    online                  game/online, the board's client: the engine and
                            the gui's board interface
    app                     the executable and its composition root
    generator tools         tools/building, bench/building, tests/game/building:
                            generation alone, without the level
    tools, tests, bench     anything but app/ (tests/app and bench/game drive
                            the whole program through its start entry)
    server                  server/, the shared board: itself and the daily
                            seed (game/core/DailySeed.h) alone; its tests
                            and benchmark the same

Usage: tools/check_includes.py [--root DIR] [--list] [--test-folders]
  --list          also print every edge between folders with its count
  --test-folders  also print the folders of tests/ that mirror no source folder
Exit status 0 when no forbidden edge exists, 1 otherwise.
"""
import argparse
import collections
import pathlib
import re
import sys

SOURCE_DIRS = ("engine", "game", "app", "tools", "tests", "bench", "fuzz", "server")
SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".in"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')

# The most specific prefix wins.
LAYER_OF_PREFIX = [
    ("server/tests/", "server tests"),
    ("bench/server/", "server tests"),
    ("server/", "server"),
    ("engine/", "engine"),
    ("game/extensions/", "extensions"),
    ("game/persistence/", "persistence"),
    ("game/assets/", "assets"),
    ("game/core/DailySeed.h", "daily seed"),
    ("game/core/", "base"),
    ("game/objects/", "base"),
    ("game/collision/", "base"),
    ("game/building/", "building"),
    ("game/inventory/", "inventory"),
    ("game/level/", "level"),
    ("game/actors/", "actors"),
    ("game/gui/", "gui"),
    ("game/controls/", "play"),
    ("game/map/", "play"),
    ("game/teaching/", "play"),
    ("game/run/", "run"),
    ("game/autoplay/", "autoplay"),
    ("game/online/", "online"),
    ("app/", "app"),
    ("tools/building/", "generator tools"),
    ("bench/building/", "generator tools"),
    ("tests/game/building/", "generator tools"),
    ("tests/app/", "app tests"),
    ("bench/game/", "app tests"),
    ("tools/", "tools"),
    ("tests/", "tests"),
    ("bench/", "tests"),
    ("fuzz/", "tests"),
]

_BASE = {"engine", "extensions", "persistence", "assets", "base", "daily seed"}
_BUILDING = _BASE | {"building"}
# The game's floors, lowest first: each may use the ones below it.
FLOORS = ("inventory", "level", "actors", "gui", "play", "run", "autoplay")
_BELOW = {floor: _BUILDING | {"assets"} | set(FLOORS[: i + 1]) for i, floor in enumerate(FLOORS)}
_GAME = _BELOW[FLOORS[-1]] | {"online"}
_ANYTHING_BUT_APP = _GAME | {"generator tools", "tools", "tests", "app tests"}
MAY_INCLUDE = {
    "engine": {"engine"},
    "extensions": {"engine", "extensions"},
    "persistence": {"engine", "persistence"},
    "assets": {"assets"},
    "base": _BASE,
    "building": _BUILDING,
    **_BELOW,
    "online": {"engine", "online"} | _BELOW["gui"],
    "app": _GAME | {"app"},
    "generator tools": _BUILDING | {"generator tools"},
    "tools": _ANYTHING_BUT_APP,
    "tests": _ANYTHING_BUT_APP,
    "app tests": _ANYTHING_BUT_APP | {"app"},
    "daily seed": {"daily seed"},
    "server": {"server", "daily seed"},
    "server tests": {"server", "daily seed", "server tests"},
}

# Headers the build writes (configure_file), by the folder that owns them.
GENERATED = {
    "morvalen/GuiSettings.h": "game/gui/GuiSettings.h.in",
    "morvalen/BuildSettings.h": "cmake/BuildSettings.h.in",
    "morvalen/Version.h": "cmake/Version.h.in",
    "morvalen/Commit.h": "cmake/Version.cmake",
}


def layer_of(rel):
    for prefix, layer in LAYER_OF_PREFIX:
        if rel.startswith(prefix):
            return layer
    return None


def folder_of(rel):
    """The folder an edge is reported for: two levels, three under game/ and tests/."""
    parts = rel.split("/")
    depth = 3 if parts[0] in ("game", "tests") else 2
    return "/".join(parts[: min(depth, len(parts) - 1)]) or parts[0]


def sources(root):
    for top in SOURCE_DIRS:
        base = root / top
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix in SUFFIXES and path.is_file():
                yield path


def resolve(root, path, name):
    """The included file relative to the root, or None when it is not ours."""
    if name in GENERATED:
        return GENERATED[name]
    beside = (path.parent / name).resolve()
    if beside.is_file():
        try:
            return beside.relative_to(root).as_posix()
        except ValueError:
            return None
    if (root / name).is_file() or name.split("/")[0] in SOURCE_DIRS:
        return name
    return None


def unmatched_test_folders(root):
    """Folders of tests/ (under engine/, game/, server/) with no source folder of the same path."""
    tests = root / "tests"
    for top in ("engine", "game", "server"):
        base = tests / top
        if not base.is_dir():
            continue
        for folder in sorted(p for p in base.rglob("*") if p.is_dir()):
            rel = folder.relative_to(tests)
            if not (root / rel).is_dir():
                yield f"tests/{rel.as_posix()}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=pathlib.Path(__file__).resolve().parent.parent, type=pathlib.Path)
    parser.add_argument("--list", action="store_true", help="print every edge between folders")
    parser.add_argument("--test-folders", action="store_true", help="print test folders that mirror no source folder")
    args = parser.parse_args()
    root = args.root.resolve()

    edges = collections.Counter()
    forbidden = []
    for path in sources(root):
        rel = path.relative_to(root).as_posix()
        source_layer = layer_of(rel)
        with path.open(encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(root, path, match.group(1))
                if target is None:
                    continue
                target_layer = layer_of(target)
                if folder_of(rel) != folder_of(target):
                    edges[(folder_of(rel), folder_of(target))] += 1
                if source_layer and target_layer and target_layer not in MAY_INCLUDE[source_layer]:
                    forbidden.append((rel, number, match.group(1), source_layer, target_layer))

    if args.list:
        for (source, target), count in sorted(edges.items()):
            print(f"{count:5d}  {source} -> {target}")
    if args.test_folders:
        for folder in unmatched_test_folders(root):
            print(f"mirrors no source folder: {folder}")
    for rel, number, name, source_layer, target_layer in forbidden:
        print(f'{rel}:{number}: forbidden include "{name}": {source_layer} may not use {target_layer}'
              f" ({folder_of(rel)} -> {folder_of(name)})", file=sys.stderr)
    if forbidden:
        print(f"{len(forbidden)} forbidden include edge(s); see docs/ARCHITECTURE.md", file=sys.stderr)
        return 1
    print(f"include edges: {sum(edges.values())} between folders, none forbidden")
    return 0


if __name__ == "__main__":
    sys.exit(main())
