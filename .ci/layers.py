#!/usr/bin/env python3
"""Fails when an include or a link points up or across the project's layers.

Every #include "..." of a source file and every target_link_libraries of a
CMakeLists.txt is mapped to the layers by folder (the layer of a file is the
longest folder of LAYERS that holds it) and checked against LAYERS: a layer
may use itself and the layers it names, nothing else. Includes in angle
brackets are the system's and a library's; an include that names no file
of the tree is generated in the build directory, and a linked name that no
CMakeLists.txt defines is a library of the system: neither is checked. A
target made of nothing but other targets (no source, no include folder of
its own, as jury_core) stands for the targets it links.

    .ci/layers.py [--root DIR]

Quiet when every dependency is allowed; otherwise one line for each that is
not, naming the file, its line and what it reaches, and exit status 1.
"""

import argparse
import os
import re
import sys
from pathlib import Path

# Each layer, by folder, with the layers it may use. A file belongs to the
# longest folder that holds it; "*" allows every layer.
LAYERS = {
    # The platform layer: the only code of the check that touches the system.
    "platform": [],
    # The checking library.
    "library": ["platform"],
    # The vertex cover check.
    "cover_check": ["library", "platform"],
    # The judges' programs and what they share; the judges' protocol
    # library is what the front ends and the jury's tool both read of each
    # judge's protocol.
    "judges/protocols": ["cover_check", "library", "platform"],
    "judges/common": ["judges/protocols", "cover_check", "library", "platform"],
    "judges": ["judges/common", "judges/protocols", "cover_check", "library", "platform"],
    # vc-jury in its parts, as tools/jury/CMakeLists.txt lists them; a part
    # that reads files with the check, or says what a judge's program would
    # give, names the check and the layers below it.
    "tools/jury/graph": [],
    "tools/jury/os": ["platform"],
    "tools/jury/files": ["tools/jury/graph", "tools/jury/os"],
    "tools/jury/generate": ["tools/jury/graph"],
    "tools/jury/solver": ["tools/jury/graph", "tools/jury/os"],
    "tools/jury/package": ["tools/jury/files", "tools/jury/graph", "tools/jury/os", "judges/protocols",
                           "cover_check", "library", "platform"],
    "tools/jury/manifest": ["tools/jury/package", "tools/jury/files", "tools/jury/generate", "tools/jury/graph",
                            "tools/jury/solver", "judges/protocols", "cover_check", "library", "platform"],
    "tools/jury/commands": ["tools/jury/manifest", "tools/jury/package", "tools/jury/files", "tools/jury/solver",
                            "tools/jury/generate", "tools/jury/graph", "tools/jury/os", "judges/protocols",
                            "cover_check", "library", "platform"],
    # The executable vc-jury and jury_core, made of the parts.
    "tools/jury": ["tools/jury/commands", "tools/jury/manifest", "tools/jury/package", "tools/jury/files",
                   "tools/jury/solver", "tools/jury/generate", "tools/jury/graph", "tools/jury/os"],
    # The fuzz harness: the check on a platform variant, and its own tables.
    "fuzz": ["cover_check", "library", "platform"],
    # The micro-benchmarks.
    "bench": ["cover_check", "library", "platform"],
    # The tests, and the example tests, may reach anything they test.
    "tests": ["*"],
    "examples": ["*"],
}

# The small trees the check's own tests run it on: each a tree of its own,
# not part of this one.
NOT_IN_THE_TREE = ["tests/layers/trees"]

SOURCE_SUFFIXES = {".c", ".cpp", ".h", ".hpp", ".in"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
COMMAND = re.compile(
    r"\b(add_library|add_executable|target_link_libraries|target_include_directories)\s*\(([^)]*)\)", re.S)
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "LINK_PUBLIC", "LINK_PRIVATE", "LINK_INTERFACE_LIBRARIES"}
LIBRARY_KINDS = {"STATIC", "SHARED", "MODULE", "OBJECT", "INTERFACE", "IMPORTED", "ALIAS", "GLOBAL",
                 "EXCLUDE_FROM_ALL", "WIN32", "MACOSX_BUNDLE"}
SOURCE_DIR_VARIABLES = ("${CMAKE_CURRENT_SOURCE_DIR}", "${PROJECT_SOURCE_DIR}", "${CMAKE_SOURCE_DIR}",
                        "${CHECK_SOURCE_DIR}")


def layer_of(path: str):
    """The layer of a path relative to the root, or None outside every layer."""
    best = None
    for folder in LAYERS:
        if (path == folder or path.startswith(folder + "/")) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def allowed(user: str, used: str) -> bool:
    return user == used or "*" in LAYERS[user] or used in LAYERS[user]


def tree_files(root: Path):
    """Every file below the root's layers, as paths relative to the root."""
    for folder in sorted({f.split("/")[0] for f in LAYERS}):
        top = root / folder
        if top.is_dir():
            for path in sorted(top.rglob("*")):
                name = path.relative_to(root).as_posix()
                if path.is_file() and not any(name.startswith(f + "/") for f in NOT_IN_THE_TREE):
                    yield name


def resolve(include: str, including: str, files: set, by_name: dict):
    """The file of the tree an include names: beside the including file,
    else the one file whose path ends with it (in the including file's
    layer when there are several); None when the tree holds none."""
    beside = os.path.normpath(Path(including).parent / include)
    if beside in files:
        return beside
    found = [f for f in by_name.get(Path(include).name, []) if f == include or f.endswith("/" + include)]
    if len(found) > 1:
        found = [f for f in found if layer_of(f) == layer_of(including)] or found
    return found[0] if found else None


def include_problems(root: Path, files: list):
    file_set = set(files)
    by_name = {}
    for f in files:
        by_name.setdefault(Path(f).name, []).append(f)
    for f in files:
        if Path(f).suffix not in SOURCE_SUFFIXES:
            continue
        user = layer_of(f)
        lines = (root / f).read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = resolve(match.group(1), f, file_set, by_name)
            used = layer_of(target) if target else None
            if used and not allowed(user, used):
                yield f'{f}:{number}: #include "{match.group(1)}" is {target}: {user} may not use {used}'


def cmake_commands(root: Path, cmake_file: str):
    """(command, arguments, line) of each add_library, add_executable,
    target_link_libraries and target_include_directories of a
    CMakeLists.txt, comments left out."""
    text = (root / cmake_file).read_text(encoding="utf-8")
    text = "\n".join(re.sub(r"#.*", "", line) for line in text.split("\n"))
    for match in COMMAND.finditer(text):
        yield match.group(1), match.group(2).split(), text.count("\n", 0, match.start()) + 1


def source_path(argument: str, folder: str):
    """A source named in a CMakeLists.txt of folder, relative to the root;
    None for one in the build directory."""
    for variable in SOURCE_DIR_VARIABLES:
        if argument.startswith(variable):
            rest = argument[len(variable):].lstrip("/")
            base = folder if variable == "${CMAKE_CURRENT_SOURCE_DIR}" else ""
            return (Path(base) / rest).as_posix() if base else rest
    if "$" in argument:
        return None
    return (Path(folder) / argument).as_posix()


def targets(root: Path, cmake_files: list):
    """The layer of every target the tree defines (that of its first source
    in the folder of its CMakeLists.txt or below it, else that folder's),
    and what each target made only of other targets links."""
    layers, links, own = {}, {}, set()
    for cmake_file in cmake_files:
        folder = str(Path(cmake_file).parent)
        for command, arguments, _ in cmake_commands(root, cmake_file):
            if not arguments or "$" in arguments[0]:
                continue
            name, rest = arguments[0], arguments[1:]
            if command == "target_link_libraries":
                links.setdefault(name, []).extend(a for a in rest if a not in LINK_KEYWORDS)
                continue
            if command == "target_include_directories":
                own.add(name)
                continue
            layer = layer_of(folder)
            for argument in rest:
                source = source_path(argument, folder)
                if argument not in LIBRARY_KINDS and source:
                    own.add(name)
                    if source.startswith(folder + "/"):
                        layer = layer_of(source) or layer
                        break
            layers.setdefault(name, layer)
    aggregates = {name: links.get(name, []) for name in layers if name not in own}
    return layers, aggregates


def linked_layers(linked: str, layers: dict, aggregates: dict, seen=()):
    """The targets a linked name stands for, each with its layer."""
    if linked in aggregates and linked not in seen:
        for part in aggregates[linked]:
            yield from linked_layers(part, layers, aggregates, seen + (linked,))
    elif linked in layers:
        yield linked, layers[linked]


def link_problems(root: Path, files: list):
    cmake_files = [f for f in files if Path(f).name == "CMakeLists.txt"]
    layers, aggregates = targets(root, cmake_files)
    for cmake_file in cmake_files:
        folder = str(Path(cmake_file).parent)
        for command, arguments, number in cmake_commands(root, cmake_file):
            if command != "target_link_libraries" or not arguments:
                continue
            target = arguments[0]
            user = layers.get(target, layer_of(folder))
            for linked in arguments[1:]:
                for part, used in linked_layers(linked, layers, aggregates):
                    if not allowed(user, used):
                        through = "" if part == linked else f" ({part})"
                        yield f"{cmake_file}:{number}: {target} links {linked}{through}: {user} may not use {used}"


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent,
                        help="the tree to check (the project's own by default)")
    root = parser.parse_args().root
    files = list(tree_files(root))
    problems = list(include_problems(root, files)) + list(link_problems(root, files))
    for problem in problems:
        print(f"layers: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
