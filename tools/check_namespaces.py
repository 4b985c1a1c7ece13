#!/usr/bin/env python3
"""The namespace of every type and function the headers of engine/ and game/ declare.

One scheme holds for the whole program (docs/ARCHITECTURE.md, "Namespaces"):

    engine::                  engine/: our 2D engine
    vexlo::                   the framework: game/core, game/objects,
                              game/collision, game/extensions, game/persistence,
                              game/assets, game/online (and namespaces beneath)
    vexlo::plugin_Morvalen::  the game's GUI and effects: game/gui, game/map,
                              game/controls, game/teaching, game/level/effects,
                              game/objects/drawing, the daily seed
    the global namespace      the other game classes: game/inventory,
                              game/building, game/level, game/actors, game/run,
                              game/autoplay, the root node and the application
                              object, the game's own stored data, the scenes'
                              contexts; helpers may sit in a namespace of their
                              own beneath it, never in vexlo:: or engine::

The check reads every header of engine/ and game/, finds what each declares at
namespace scope (classes, structs, unions, enums, aliases, functions, variables;
forward declarations and the definitions of members are not declarations of
their own) and fails when one stands outside its folder's namespace.

Usage: tools/check_namespaces.py [--root DIR] [--list]
  --list  also print every declaration with its namespace
Exit status 0 when every declaration is where its folder says, 1 otherwise.
"""
import argparse
import pathlib
import re
import sys

GLOBAL = ""
PLUGIN = "vexlo::plugin_Morvalen"
FRAMEWORK = "vexlo"

# The most specific prefix wins.
SCHEME_OF_PREFIX = [
    ("engine/", "engine"),
    ("game/core/DailySeed.h", PLUGIN),
    ("game/core/RootNode.h", GLOBAL),
    ("game/core/GameApp.h", GLOBAL),
    ("game/persistence/PlayerPersistentData_Morvalen.h", GLOBAL),
    ("game/persistence/PlayerSettings.h", GLOBAL),
    ("game/gui/menu/MainMenuSceneContext.h", GLOBAL),
    ("game/objects/drawing/", PLUGIN),
    ("game/level/effects/", PLUGIN),
    ("game/gui/", PLUGIN),
    ("game/map/", PLUGIN),
    ("game/controls/", PLUGIN),
    ("game/teaching/", PLUGIN),
    ("game/core/", FRAMEWORK),
    ("game/objects/", FRAMEWORK),
    ("game/collision/", FRAMEWORK),
    ("game/extensions/", FRAMEWORK),
    ("game/persistence/", FRAMEWORK),
    ("game/assets/", FRAMEWORK),
    ("game/online/", FRAMEWORK),
    ("game/", GLOBAL),
]

# The observer mechanism keeps the namespace its name gives it.
OWN_NAMESPACES = {"EVENT_IMPLEMENTATION"}

NAMESPACE = re.compile(r"\bnamespace\s*([\w:]*)\s*\{")
EXTERN_C = re.compile(r'\bextern\s+""\s*\{')
TYPE = re.compile(r"^(?:class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?(?:alignas\s*\([^)]*\)\s*)?(\w+)")
ENUM = re.compile(r"^enum\s+(?:class\s+|struct\s+)?(\w+)")
ALIAS = re.compile(r"^using\s+(\w+)\s*=")
TEMPLATE = re.compile(r"^template\s*<")


def scheme_of(rel):
    for prefix, scheme in SCHEME_OF_PREFIX:
        if rel.startswith(prefix):
            return scheme
    return None


def fits(namespace, scheme):
    if namespace.split("::")[0] in OWN_NAMESPACES:
        return True
    if scheme == GLOBAL:
        return not re.match(r"(vexlo|engine)(::|$)", namespace)
    return namespace == scheme or namespace.startswith(scheme + "::")


def strip(text):
    """The code without comments, string and character contents or preprocessor lines."""
    text = re.sub(r"//[^\n]*|/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r'R"(\w*)\(.*?\)\1"', '""', text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(?:\\.|[^'\\\n])*'", "''", text)
    return re.sub(r"^[ \t]*#[^\n]*(?:\\\n[^\n]*)*", " ", text, flags=re.M)


def drop_template_header(statement):
    if not TEMPLATE.match(statement):
        return statement
    depth = 0
    for i, c in enumerate(statement):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
            if depth == 0:
                return drop_template_header(statement[i + 1 :].strip())
    return statement


def declared_name(statement, has_body):
    """(kind, name) of what a statement at namespace scope declares, or None."""
    s = " ".join(drop_template_header(statement).split())
    if s.startswith('extern ""'):
        return None  # a C name (the JNI entries) has no namespace to be in
    s = re.sub(r"__attribute__\s*\(\(.*?\)\)\s*", "", s)
    s = re.sub(r"^(?:(?:inline|static|constexpr|extern|\[\[[^\]]*\]\])\s+)+", "", s)
    if not s or s.startswith(("using namespace", "static_assert", "friend ")):
        return None
    match = TYPE.match(s)
    if match:
        return ("type", match.group(1)) if has_body else None
    match = ENUM.match(s)
    if match:
        return ("type", match.group(1)) if has_body else None
    match = ALIAS.match(s)
    if match:
        return ("alias", match.group(1))
    if s.startswith("using "):
        return None  # a using-declaration names what is declared elsewhere
    if s.startswith("typedef"):
        if re.match(r"typedef\s+(struct|class|union)\s+\w+\s+\w+$", s):
            return None  # the usual way C headers declare a type ahead
        return ("alias", re.findall(r"\w+", s)[-1])
    head = s.split("=")[0] if "(" not in s.split("=")[0] else s
    paren = head.find("(")
    if paren >= 0:
        match = re.search(r"((?:\w+::)*~?\w+|operator\s*\S+?)\s*$", head[:paren])
        if not match:
            return None
        name = match.group(1)
        if "::" in name:
            return None  # the definition of a member declared in its class
        return ("function", name)
    match = re.search(r"(\w+)\s*(?:\[[^\]]*\])*\s*$", head)
    return ("variable", match.group(1)) if match else None


def declarations(text):
    """(namespace, kind, name) of every declaration at namespace scope."""
    code = strip(text)
    stack = []  # "ns:<name>" for namespaces, "extern" for extern "C" blocks, None otherwise
    token = re.compile(r'\bnamespace\s*[\w:]*\s*\{|\bextern\s+""\s*\{|[{};]')
    start = 0
    for match in token.finditer(code):
        statement = code[start : match.start()].strip()
        at_namespace_scope = all(entry is not None for entry in stack)
        namespace = "::".join(e[3:] for e in stack if e and e.startswith("ns:") and e[3:])
        lexeme = match.group(0)
        if lexeme.startswith("namespace"):
            stack.append("ns:" + NAMESPACE.match(lexeme).group(1))
        elif lexeme.startswith("extern"):
            stack.append("extern")
        elif lexeme == "{":
            if at_namespace_scope and statement:
                found = declared_name(statement, has_body=True)
                if found and "extern" not in stack:
                    yield (namespace, *found)
            stack.append(None)
        elif lexeme == "}":
            if stack:
                stack.pop()
        elif at_namespace_scope and statement and "extern" not in stack:
            found = declared_name(statement, has_body=False)
            if found:
                yield (namespace, *found)
        start = match.end()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=pathlib.Path(__file__).resolve().parent.parent, type=pathlib.Path)
    parser.add_argument("--list", action="store_true", help="print every declaration with its namespace")
    args = parser.parse_args()
    root = args.root.resolve()

    count = 0
    misplaced = []
    for top in ("engine", "game"):
        for path in sorted((root / top).rglob("*.h")):
            rel = path.relative_to(root).as_posix()
            scheme = scheme_of(rel)
            for namespace, kind, name in declarations(path.read_text(encoding="utf-8", errors="replace")):
                count += 1
                if args.list:
                    print(f"{rel}: {kind} {name} in {namespace or '(global)'}")
                if scheme is not None and not fits(namespace, scheme):
                    misplaced.append((rel, kind, name, namespace, scheme))
    for rel, kind, name, namespace, scheme in misplaced:
        where = "the global namespace" if scheme == GLOBAL else scheme
        print(f"{rel}: {kind} {name} is declared in {namespace or 'the global namespace'};"
              f" this folder's declarations belong in {where}", file=sys.stderr)
    if misplaced:
        print(f"{len(misplaced)} declaration(s) outside their folder's namespace; see docs/ARCHITECTURE.md",
              file=sys.stderr)
        return 1
    print(f"namespaces: {count} declarations in the headers of engine/ and game/, each in its folder's")
    return 0


if __name__ == "__main__":
    sys.exit(main())
