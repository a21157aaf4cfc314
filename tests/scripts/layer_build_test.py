#!/usr/bin/env python3
"""Compiles one include at a time with the flags the build gives a library of
src/, and expects the include of each broken layer rule to find no file,
while an include the rules allow, from the same library, compiles.

Two rules only scripts/check-layers enforces: an include written relative to
the including file's own folder reaches the file whatever the include path
is, and platform/ sees all of its own headers.

  layer_build_test.py <build folder>
"""
import json
import pathlib
import shlex
import subprocess
import sys
import tempfile
import unittest

SRC = pathlib.Path(__file__).resolve().parents[2] / "src"
BUILD = pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else "build").resolve()

# The rule, a source whose library includes, the include the rule refuses,
# and one the rules allow that library.
CASES = [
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
]


def compile_command(source):
    """The build's command for `source` (under src/), as a list of arguments."""
    commands = json.loads((BUILD / "compile_commands.json").read_text(encoding="utf-8"))
    wanted = str(SRC / source)
    for entry in commands:
        if entry["file"] == wanted:
            return shlex.split(entry["command"]), entry["directory"]
    raise LookupError(f"{source} is not in {BUILD}/compile_commands.json")


def compiles(source, include):
    """Whether a file holding only `include` compiles with `source`'s flags; and the compiler's words."""
    arguments, directory = compile_command(source)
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
    def test_each_broken_rule_finds_no_file_and_an_allowed_include_compiles(self):
        for rule, source, refused, allowed in CASES:
            with self.subTest(rule):
                ok, words = compiles(source, allowed)
                self.assertTrue(ok, words)
                ok, words = compiles(source, refused)
                self.assertFalse(ok, f"{refused} compiles from {source}")
                self.assertIn("No such file or directory", words)


if __name__ == "__main__":
    unittest.main()
