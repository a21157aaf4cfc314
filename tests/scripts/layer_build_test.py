#!/usr/bin/env python3
"""Compiles one include at a time with the command the build gives a library
of src/, and expects the include of each broken layer rule to fail, finding
no file or refused as a file the library does not see, while an include the
rules allow, from the same library, compiles. The includes that reach a file
of src/ whatever the include path is are tried from a second build too,
configured (not built: its header folders and commands are all they need) in
a temporary folder outside the checkout.

One rule only scripts/check-layers enforces: platform/ sees all of its own
headers.

  layer_build_test.py <build folder> [ninja [cmake [generator [C++ compiler]]]]
"""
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


def compiles(build, source, include):
    """Whether a file holding only `include` compiles with `source`'s flags; and the compiler's words."""
    arguments, directory = compile_command(build, source)
    with tempfile.TemporaryDirectory() as folder:
        probe = pathlib.Path(folder) / "Probe.cpp"
        probe.write_text(f"#include {include}\n")
        kept, skip = [], False
        for argument in arguments:
            if skip:
                skip = False
            elif argument in ("-o", "-MF", "-MT"):
                skip = True
            elif argument not in ("-c", "-MD", str(SRC / source)):
                kept.append(argument)
        run = subprocess.run(kept + ["-fsyntax-only", str(probe)], cwd=directory, capture_output=True, text=True)
        return run.returncode == 0, run.stderr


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
        for build, cases, why in ((BUILD, FOUND_NOWHERE, "No such file or directory"),
                                  (BUILD, read_and_refused(BUILD), "does not see"),
                                  (self.outside, read_and_refused(self.outside), "does not see")):
            for rule, source, refused, allowed in cases:
                with self.subTest(rule, build=build):
                    ok, words = compiles(build, source, allowed)
                    self.assertTrue(ok, words)
                    ok, words = compiles(build, source, refused)
                    self.assertFalse(ok, f"{refused} compiles from {source}")
                    self.assertIn(why, words)


if __name__ == "__main__":
    unittest.main()
