#!/usr/bin/env python3
"""Runs scripts/check-layers on small source trees, each with one include that
breaks a rule, and on one that keeps them all."""
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-layers"

# The headers every tree has; a case adds the files that include.
HEADERS = [
    "core/Clock.h",
    "platform/display/ScreenCapture.h",
    "platform/display/x11/X11ScreenCapture.h",
    "audio/MicrophoneSource.h",
    "audio/AudioResampler.h",
    "live/LiveSettings.h",
    "capture/engine/RecordingEngine.h",
    "capture/engine/FrameQueue.h",
    "library/LosslessMediaTrimmer.h",
    "model/AppViewModel.h",
    "ui/library/TrimCardState.h",
    "app/wiring/Wiring.h",
]


def check(files, include_folders=None):
    """Runs the script on a tree with `files` (path under src/ -> lines); its exit code and output.

    `include_folders` (path under src/ -> folders under the tree) are what a
    build folder in the tree compiles those files with.
    """
    with tempfile.TemporaryDirectory() as folder:
        tree = pathlib.Path(folder)
        src = tree / "src"
        for path, lines in {**{header: ["#pragma once"] for header in HEADERS}, **files}.items():
            (src / path).parent.mkdir(parents=True, exist_ok=True)
            (src / path).write_text("".join(line + "\n" for line in lines))
        build = tree / "build"
        build.mkdir()
        commands = []
        for path, folders in (include_folders or {}).items():
            for include_folder in folders:
                (tree / include_folder).mkdir(parents=True, exist_ok=True)
            commands.append({"directory": str(build), "file": str(src / path),
                             "arguments": ["c++", *(f"-I{tree / f}" for f in folders), "-c", str(src / path)]})
        (build / "compile_commands.json").write_text(json.dumps(commands))
        run = subprocess.run([sys.executable, str(SCRIPT), str(src)], capture_output=True, text=True)
        return run.returncode, run.stdout


# The cases: the rule, the file, the include in it that breaks the rule, and
# the include folders a build gives that file, if any.
REFUSED = [
    ("higher layer", "capture/engine/Shot.cpp", '#include "model/AppViewModel.h"'),
    ("higher layer, relative to the file", "capture/engine/Shot.cpp", '#include "../../model/AppViewModel.h"'),
    ("higher layer, .. inside the path", "capture/engine/Shot.cpp", '#include "core/../model/AppViewModel.h"'),
    ("higher layer, angle brackets", "capture/engine/Shot.cpp", "#include <model/AppViewModel.h>"),
    ("platform implementation outside platform/ and app/", "model/Screens.cpp",
     '#include "platform/display/x11/X11ScreenCapture.h"'),
    ("interface header naming an implementation", "platform/display/ScreenList.h",
     '#include "platform/display/x11/X11ScreenCapture.h"'),
    ("interface header naming an implementation beside it", "platform/display/ScreenList.h",
     '#include "x11/X11ScreenCapture.h"'),
    ("non-public subsystem header from the model", "model/Recording.cpp", '#include "capture/engine/FrameQueue.h"'),
    ("non-public subsystem header from the views", "ui/library/Waveform.cpp", '#include "audio/AudioResampler.h"'),
    ("subsystem against the allowed direction", "audio/Meter.cpp", '#include "capture/engine/RecordingEngine.h"'),
    ("subsystem pair outside the allowed directions", "library/Scan.cpp", '#include "live/LiveSettings.h"'),
    ("non-public subsystem header, climbing out of a folder of src/ on the include path", "ui/ViewModelBridge.cpp",
     '#include "../../capture/engine/FrameQueue.h"'),
    ("higher layer, climbing out of a folder of a build inside the checkout", "capture/engine/Shot.cpp",
     '#include "../../../../src/model/AppViewModel.h"'),
    ("higher layer, absolute path", "capture/engine/Shot.cpp", '#include "/elsewhere/src/model/AppViewModel.h"'),
    ("platform implementation through an include folder of the build", "model/Screens.cpp",
     '#include "X11ScreenCapture.h"', "src/platform/display/x11"),
]


class CheckLayersTest(unittest.TestCase):
    def test_tree_that_keeps_the_rules_passes(self):
        code, output = check({
            "capture/engine/RecordingEngine.cpp": [
                '#include "capture/engine/RecordingEngine.h"', '#include "FrameQueue.h"',
                '#include "audio/MicrophoneSource.h"', '#include "live/LiveSettings.h"',
                '#include "platform/display/ScreenCapture.h"', "#include <QString>",
                "#include <libavcodec/avcodec.h>", '#include "../../core/Clock.h"'],
            "ui/library/TrimCardState.cpp": [
                '#include "ui/library/TrimCardState.h"', '#include "library/LosslessMediaTrimmer.h"',
                '#include <model/AppViewModel.h>', '#include "../../external/Outside.h"'],
            "platform/display/x11/X11ScreenCapture.cpp": [
                '#include "platform/display/x11/X11ScreenCapture.h"', '#include "../ScreenCapture.h"'],
            "overlay/Presenter.cpp": ['#include "capture/engine/RecordingEngine.h"'],
            "app/wiring/Wiring.cpp": [
                '#include "platform/display/x11/X11ScreenCapture.h"', '#include "ui/library/TrimCardState.h"'],
        }, {"ui/library/TrimCardState.cpp": ["src/ui/library", "build/layer-headers/brivora_ui/own"]})
        self.assertEqual((code, output), (0, ""))

    def test_each_broken_rule_is_reported_at_its_line(self):
        for rule, including, include, *folders in REFUSED:
            with self.subTest(rule):
                code, output = check({including: ['#include "core/Clock.h"', include]}, {including: folders})
                self.assertEqual(code, 1, output)
                self.assertIn(f"src/{including}:2:", output)
                self.assertEqual(len(output.splitlines()), 1, output)


if __name__ == "__main__":
    unittest.main()
