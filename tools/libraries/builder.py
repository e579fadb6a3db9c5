"""Turns a recipe into a cache entry that holds include/ and lib<name>.a."""

import functools
import os
import re
import shutil
import sys
from concurrent.futures import ThreadPoolExecutor

from tools.libraries import cache
from tools.libraries.sources import run

# What all code in a firmware image is compiled with, ours included (see cmake/firmware.cmake).
# Calling memcpy and memset is much quicker under emulation than the `rep` instructions are.
FIRMWARE_FLAGS = """
    -O2 -fPIE -mno-red-zone -fno-stack-protector -fcf-protection=none -U_FORTIFY_SOURCE
    -ffunction-sections -fdata-sections -fno-math-errno -mstringop-strategy=libcall""".split()
FIRMWARE_CXX_FLAGS = ["-fno-exceptions", "-fno-rtti", "-fno-threadsafe-statics"]


@functools.cache
def _compiler_version():
    return run(["gcc", "-dumpfullversion"], "cannot run the compiler")


def ensure_built(recipe):
    """Returns the recipe's cache entry, fetching and compiling the library if need be."""
    entry = cache.entry_path(
        "libraries", recipe.name, recipe, FIRMWARE_FLAGS, FIRMWARE_CXX_FLAGS, _compiler_version()
    )
    return cache.ensure(entry, lambda directory: _build(recipe, directory))


def _build(recipe, directory):
    used = [ensure_built(other) for other in recipe.uses]
    tree = recipe.origin.fetch()
    scratch = directory / "scratch"
    scratch.mkdir()
    if recipe.make_targets:
        tree = shutil.copytree(tree, scratch / "tree")
        run(["make", *recipe.make_targets.split()], f"cannot configure {recipe.name}", tree)
    _install_headers(recipe, tree, directory / "include")

    flags = [*FIRMWARE_FLAGS, "-w", "-DNDEBUG"]
    if recipe.configuration:
        flags.append(f"-I{directory}/include")
    flags += [f"-I{folder}" for folder, _ in recipe.headers]
    flags += [f"-I{entry}/include" for entry in used]
    flags += [f"-D{define}" for define in recipe.defines.split()] + recipe.flags.split()
    objects = _compile_all(recipe, tree, flags, scratch)
    run(["ar", "rcsD", directory / f"lib{recipe.name}.a", *objects], f"cannot pack {recipe.name}")
    shutil.rmtree(scratch)


def _install_headers(recipe, tree, include):
    include.mkdir()
    for folder, pattern in recipe.headers:
        for header in (tree / folder).glob(pattern):
            copy = include / header.relative_to(tree / folder)
            copy.parent.mkdir(parents=True, exist_ok=True)
            # All headers land in one directory, so paths between sibling folders lose their way.
            copy.write_bytes(re.sub(rb'(#\s*include ")\.\./\w+/', rb"\1", header.read_bytes()))
    for header in recipe.configuration:
        lines = (tree / header.template).read_text().splitlines(True) if header.template else []
        kept = [line for line in lines if not re.match(header.without, line)]
        (include / header.path).write_text("".join(kept) + header.text)


def _matching(tree, patterns):
    return {path.relative_to(tree) for pattern in patterns.split() for path in tree.glob(pattern)}


def _compile_all(recipe, tree, flags, scratch):
    launcher = ["ccache"] if shutil.which("ccache") else []

    def compile_one(source):
        output = scratch / ("_".join(source.parts) + ".o")
        compiler = ["g++", *FIRMWARE_CXX_FLAGS] if source.suffix == ".cpp" else ["gcc"]
        failure = f"cannot compile {source} of {recipe.name}"
        run([*launcher, *compiler, *flags, "-c", source, "-o", output], failure, tree)
        return output

    sources = sorted(_matching(tree, recipe.sources) - _matching(tree, recipe.excluded))
    objects = []
    pool = ThreadPoolExecutor(len(os.sched_getaffinity(0)))
    try:
        for output in pool.map(compile_one, sources):
            objects.append(output)
            _show_progress(recipe.name, len(objects), len(sources))
    finally:
        pool.shutdown(cancel_futures=True)
    return objects


def _show_progress(name, done, total):
    files_per_logged_line = 50
    line = f"Compiling {name}: {done}/{total}"
    if sys.stderr.isatty():
        print("\r" + line, end="\n" if done == total else "", file=sys.stderr, flush=True)
    elif done == total or done % files_per_logged_line == 0:
        print(line, file=sys.stderr, flush=True)
