#!/usr/bin/env python3
"""Compiles one include at a time with the command the build gives a library
of src/, and expects the include of each broken layer rule to fail, finding
no file or refused as a file the library does not see, while an include the
rules allow, from the same library, compiles. The includes that reach a file
of src/ whatever the include path is are tried from a second build too,
configured (not built: its header folders and commands are all they need) in
a temporary folder outside the checkout. The build's check of the files a
compile read counts a header folder whatever form the command gives it in, and
fails a compile that leaves no list of them.

One rule only scripts/check-layers enforces: platform/ sees all of its own
headers.

  layer_build_test.py <build folder> [ninja [cmake [generator [C++ compiler]]]]
"""
import concurrent.futures
import functools
import json
import os
import pathlib
import shlex
import subprocess
import sys
import tempfile
import unittest

CHECKOUT = pathlib.Path(__file__).resolve().parents[2]
SRC = CHECKOUT / "src"
LAUNCHER = CHECKOUT / "cmake" / "compile-within-layers"
BUILD, NINJA, CMAKE, GENERATOR, CXX = (sys.argv.pop(1) if len(sys.argv) > 1 else default
                                       for default in ("build", "ninja", "cmake", "Ninja", "c++"))
BUILD = pathlib.Path(BUILD).resolve()

# The rule, a source whose library includes, the include the rule refuses,
# and one the rules allow that library. First the includes that the include
# path leaves without a file.
FOUND_NOWHERE = [
    ("higher layer", "capture/engine/RecordingEngine.cpp",
     '"model/AppViewModel.h"', '"audio/PCMAudioMixer.h"'),
    ("higher layer, .. inside the path", "capture/engine/RecordingEngine.cpp",
     '"core/../model/AppViewModel.h"', '"core/../core/MediaTime.h"'),
    ("higher layer, angle brackets", "capture/engine/RecordingEngine.cpp",
     "<model/AppViewModel.h>", "<live/LiveSettings.h>"),
    ("platform implementation outside platform/ and app/", "model/AppViewModel.cpp",
     '"platform/display/x11/XcbPointerCatchWindow.h"', '"platform/display/PointerCatchWindow.h"'),
    ("non-public subsystem header from the model", "model/AppViewModel.cpp",
     '"capture/engine/RecordingFileSetup.h"', '"capture/engine/RecordingEngine.h"'),
    ("non-public subsystem header from the views", "ui/controlbar/AudioSectionState.cpp",
     '"audio/ClockBridge.h"', '"audio/PCMAudioMixer.h"'),
    ("subsystem against the allowed direction", "audio/PCMAudioMixer.cpp",
     '"capture/engine/RecordingEngine.h"', '"platform/sound/SystemAudioCapture.h"'),
    ("subsystem pair outside the allowed directions", "library/MediaLibraryScanner.cpp",
     '"live/LiveSettings.h"', '"core/MediaTime.h"'),
    ("non-public subsystem header, climbing out of a folder of the views", "ui/ViewModelBridge.cpp",
     '"../../capture/engine/PausedStretches.h"', '"capture/engine/RecordingEngine.h"'),
]


def read_and_refused(build):
    """Then those that reach a file whatever the include path is, which the
    build's check of the files each compile read refuses; as `build` reaches them."""
    # From the capture library's header folder up to src/. It starts with
    # "../own" so that only that folder (or a sibling) resolves it, not the
    # probe's own folder, from which enough ".." reach the same file through "/".
    climb = "../own/" + os.path.relpath(SRC, build / "layer-headers" / "brivora_capture" / "own")
    return [
        ("higher layer, climbing out of the library's header folder in the build", "capture/engine/SessionWriter.cpp",
         f'"{climb}/model/AppViewModel.h"', f'"{climb}/core/MediaTime.h"'),
        ("non-public subsystem header through another library's header folder", "model/AppViewModel.cpp",
         '"../../brivora_capture/own/capture/engine/RecordingFileSetup.h"',
         '"../../brivora_capture/offered/capture/engine/RecordingEngine.h"'),
        ("higher layer, absolute path", "capture/engine/RecordingEngine.cpp",
         f'"{SRC}/model/AppViewModel.h"', f'"{SRC}/core/MediaTime.h"'),
    ]

# The forms a command can give the compiler its include folders in: each
# written, for every layer header folder of the build's command, in place of
# its "-I<folder>"; then put that many response files deep; and the words of
# the check's refusal of a form it does not read.
UNREAD = "reads the include folders given with"
INCLUDE_FOLDER_FORMS = [
    ("-iquote", "-iquote {}", 0, ""),
    ("-iquote, joined", "-iquote{}", 0, ""),
    ("-isystem", "-isystem {}", 0, ""),
    ("-isystem, joined", "-isystem{}", 0, ""),
    ("-idirafter", "-idirafter {}", 0, ""),
    ("-idirafter, joined", "-idirafter{}", 0, ""),
    ("response file", "-I {}", 1, ""),
    ("response file, quoted", "'-isystem{}'", 1, ""),
    ("response file in a response file", "-iquote {}", 2, ""),
    ("long form", "--include-directory={}", 0, UNREAD),
    ("folder under a prefix", "-iprefix {}/ -iwithprefix .", 0, UNREAD),
]

# Compiles that end well without a list of the files they read, which leaves
# the check nothing to hold them against: the compiler's shell command (run in
# the probe's folder, asked for Probe.d), and what Probe.d held before.
NO_DEPENDENCY_LIST = [
    ("no list", "true", None),
    ("no list, where an earlier compile left one", "true", "Probe.o: Probe.cpp\n"),
    ("a list naming no file", ": > Probe.d", None),
]


@functools.cache
def build_commands(build):
    """Every command `build` runs, as ninja has them: with the launchers that compile_commands.json leaves out."""
    run = subprocess.run([NINJA, "-C", str(build), "-t", "compdb"], capture_output=True, text=True, check=True)
    return json.loads(run.stdout)


def compile_command(build, source):
    """The command `build` compiles `source` (under src/) with, as a list of arguments."""
    wanted = str(SRC / source)
    for entry in build_commands(build):
        if entry["file"] == wanted:
            return shlex.split(entry["command"]), entry["directory"]
    raise LookupError(f"{source} is not among the commands of {build}")


def compiles(build, source, include, form=None, depth=0):
    """Whether a file holding only `include` compiles with `source`'s flags, the
    layer header folders given in `form` (INCLUDE_FOLDER_FORMS) if any; and the compiler's words."""
    arguments, directory = compile_command(build, source)
    with tempfile.TemporaryDirectory() as folder:
        probe = pathlib.Path(folder) / "Probe.cpp"
        probe.write_text(f"#include {include}\n")
        kept, header_folders, skip = [], [], False
        for argument in arguments:
            if skip:
                skip = False
            elif argument in ("-o", "-MF", "-MT"):
                skip = True
            elif form and argument.startswith(f"-I{build / 'layer-headers'}/"):
                header_folders.append(argument[2:])
            elif argument not in ("-c", "-MD", str(SRC / source)):
                kept.append(argument)
        written = " ".join(form.format(shlex.quote(header_folder)) for header_folder in header_folders) if form else ""
        for level in range(depth):
            response = pathlib.Path(folder) / f"includes{level}.rsp"
            response.write_text(written)
            written = f"@{response}"
        run = subprocess.run(kept + shlex.split(written) + ["-fsyntax-only", str(probe)],
                             cwd=directory, capture_output=True, text=True)
        return run.returncode == 0, run.stderr


def compile_each(calls):
    """compiles() of each tuple of arguments, in order; several at a time, as
    each takes seconds of one core and none depends on another."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        return list(pool.map(lambda arguments: compiles(*arguments), calls))


class LayerBuildTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        outside = tempfile.TemporaryDirectory()
        cls.addClassCleanup(outside.cleanup)
        cls.outside = pathlib.Path(outside.name).resolve()
        if cls.outside.is_relative_to(CHECKOUT):
            raise AssertionError(f"the temporary folder {cls.outside} is in the checkout")
        run = subprocess.run([CMAKE, "-S", str(CHECKOUT), "-B", str(cls.outside), "-G", GENERATOR,
                              f"-DCMAKE_MAKE_PROGRAM={NINJA}", f"-DCMAKE_CXX_COMPILER={CXX}", "-DBUILD_TESTING=OFF"],
                             capture_output=True, text=True)
        if run.returncode != 0:
            raise AssertionError(f"configuring a build in {cls.outside} failed:\n{run.stdout}{run.stderr}")

    def test_each_broken_rule_fails_and_an_allowed_include_compiles(self):
        rows = [(build, why, *case)
                for build, cases, why in ((BUILD, FOUND_NOWHERE, "No such file or directory"),
                                          (BUILD, read_and_refused(BUILD), "does not see"),
                                          (self.outside, read_and_refused(self.outside), "does not see"))
                for case in cases]
        results = compile_each([(build, source, include)
                                for build, _, _, source, refused, allowed in rows for include in (allowed, refused)])
        for (build, why, rule, source, refused, _), (allowed_ok, allowed_words), (refused_ok, refused_words) in zip(
                rows, results[::2], results[1::2]):
            with self.subTest(rule, build=build):
                self.assertTrue(allowed_ok, allowed_words)
                self.assertFalse(refused_ok, f"{refused} compiles from {source}")
                self.assertIn(why, refused_words)

    def test_an_include_folder_counts_in_every_form_the_compiler_takes(self):
        results = compile_each([(BUILD, "capture/engine/SessionWriter.cpp", '"core/MediaTime.h"', written, depth)
                                for _, written, depth, _ in INCLUDE_FOLDER_FORMS])
        for (form, _, _, refusal), (ok, words) in zip(INCLUDE_FOLDER_FORMS, results):
            with self.subTest(form):
                self.assertEqual(ok, not refusal, words)
                self.assertIn(refusal, words)

    def test_a_compile_that_leaves_no_dependency_list_fails(self):
        for case, command, earlier in NO_DEPENDENCY_LIST:
            with self.subTest(case), tempfile.TemporaryDirectory() as folder:
                compiler = pathlib.Path(folder) / "compiler"
                compiler.write_text(f"#!/bin/sh\n{command}\n")
                compiler.chmod(0o755)
                (pathlib.Path(folder) / "Probe.cpp").write_text("")
                if earlier is not None:
                    (pathlib.Path(folder) / "Probe.d").write_text(earlier)
                run = subprocess.run([sys.executable, str(LAUNCHER), str(SRC), str(BUILD / "layer-headers"), str(compiler),
                                      "-MD", "-MF", "Probe.d", "-o", "Probe.o", "-c", "Probe.cpp"],
                                     cwd=folder, capture_output=True, text=True)
                self.assertNotEqual(run.returncode, 0, run.stderr)
                self.assertIn("Probe.cpp: error: the compiler left no dependency list", run.stderr)


if __name__ == "__main__":
    unittest.main()
