#!/usr/bin/python3
# Walks a freshly started program through its workspace like a user and saves a PNG of each
# view on the way: the terms accepted, the control bar full and collapsed, each drawer, the
# permission guide without and with a microphone, the status badge while recording, the toast
# after the save, the volume mixer, scheduler, live setup and settings windows (each of its tabs)
# and the library window. In the "locked" tour the program cannot reach the X
# display it probes: it shows the terms, then the permission guide before and after its check.
# Started by scripts/screenshots, which provides the X display, the window manager, the
# compositing manager, the tray host and the accessibility bus.
#
#   screenshot-tour.py <language: ko|en> <output folder> [locked]
#
# Buttons are found through the accessibility tree by their names (label or help text) and
# clicked with xdotool, so the clicks go through the X server as a user's would.
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

LANGUAGE, OUT = sys.argv[1], sys.argv[2]
LOCKED = sys.argv[3:] == ["locked"]
KO = LANGUAGE == "ko"
MARGIN = 16  # around a window, so its rounded corners and fills show against the desktop


def say(text):
    print(f"screenshot-tour[{LANGUAGE}]: {text}", flush=True)


def wait_for(find, what, limit=20.0):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.25)
    shown_frames = [(frame.get_name(), extents(frame)) for frame in frames()]
    raise SystemExit(f"screenshot-tour[{LANGUAGE}]: no {what} after {limit:.0f} s; windows: {shown_frames}")


def program():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        child = desktop.get_child_at_index(i)
        if child is not None and child.get_name() == "brivora":
            return child
    return None


def extents(accessible):
    box = accessible.get_extents(Atspi.CoordType.SCREEN)
    return box.x, box.y, box.width, box.height


def shown(accessible):
    x, y, w, h = extents(accessible)
    return w > 0 and h > 0


def frames():
    app = program()
    if app is None:
        return []
    found = []
    for i in range(app.get_child_count()):
        child = app.get_child_at_index(i)
        if child is not None and shown(child):
            found.append(child)
    return found


def descendants(root, depth=0):
    if root is None or depth > 40:
        return
    yield root
    for i in range(root.get_child_count()):
        yield from descendants(root.get_child_at_index(i), depth + 1)


def frame_titled(*parts):
    for frame in frames():
        if any(part in (frame.get_name() or "") for part in parts):
            return frame
    return None


def is_toast(frame):
    x, y, w, h = extents(frame)
    return not frame.get_name() and 250 <= w <= 300 and y > 300


def control_bar():
    # The untitled panel in the lower half that holds the bar's buttons.
    for frame in frames():
        x, y, w, h = extents(frame)
        if not frame.get_name() and y > 300 and not is_toast(frame):
            return frame
    return None


def status_badge():
    for frame in frames():
        x, y, w, h = extents(frame)
        if not frame.get_name() and y < 100 and x > 800:
            return frame
    return None


def quick_preview_toast():
    return next((frame for frame in frames() if is_toast(frame)), None)


def control(root, *names, role="push button"):
    # The shown control of `role` named exactly one of `names`, or else the first whose name or
    # description holds one of them.
    candidates = [a for a in descendants(root) if a.get_role_name() == role and shown(a)]
    for accessible in candidates:
        if (accessible.get_name() or "") in names:
            return accessible
    for accessible in candidates:
        text = (accessible.get_name() or "") + "\n" + (accessible.get_description() or "")
        if any(name in text for name in names):
            return accessible
    return None


def click(accessible, button="1"):
    x, y, w, h = extents(accessible)
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", button], check=True)
    # Away from the control again, so no help text covers the next picture.
    time.sleep(0.2)
    subprocess.run(["xdotool", "mousemove", "5", "5"], check=True)


def press(root_find, what, *names):
    button = wait_for(lambda: control(root_find(), *names), what)
    click(button)
    time.sleep(0.8)


def settled_extents(frame):
    # A panel that changed its size takes a moment to settle in its new place.
    previous = None
    for _ in range(20):
        current = extents(frame)
        if current == previous:
            return current
        previous = current
        time.sleep(0.3)
    return previous


def save(name, frame):
    x, y, w, h = settled_extents(frame)
    x, y = max(0, x - MARGIN), max(0, y - MARGIN)
    path = os.path.join(OUT, f"{name}-{LANGUAGE}.png")
    subprocess.run(["import", "-window", "root", "-crop", f"{w + 2 * MARGIN}x{h + 2 * MARGIN}+{x}+{y}", path], check=True)
    say(f"saved {path}")


def tr(ko, en):
    return ko if KO else en


def accept_terms():
    terms = wait_for(lambda: frame_titled("Terms", "이용약관"), "terms window")
    press(lambda: terms, "language segment", tr("한글", "ENG"))
    terms = wait_for(lambda: frame_titled("Terms", "이용약관"), "terms window")
    if not LOCKED:
        save("terms", terms)
    for box in [a for a in descendants(terms) if a.get_role_name() == "check box"]:
        click(box)
    press(lambda: terms, "accept button", tr("모두 동의", "Accept &"))


def tour_drawers():
    drawers = [
        ("drawer-mixer", ("2단 음량 믹서", "2nd-tier Volume Mixer")),
        ("drawer-microphone", ("마이크 2단 메뉴", "2nd-tier Microphone bar")),
        ("drawer-live", ("원클릭 라이브 송출", "One-Click Live Broadcast")),
        ("drawer-presentation", ("형광펜·레이저 판서 · 마우스", "Open Screen Drawing")),
    ]
    for name, names in drawers:
        press(control_bar, name + " button", *names)
        save(name, control_bar())
        press(control_bar, "drawer close button", tr("2단 메뉴 접기", "Collapse 2nd-tier bar"))


def tour_collapsed():
    press(control_bar, "collapse tile", tr("리모컨 메뉴 전체를", "Collapse the whole control bar"))
    save("bar-collapsed", wait_for(control_bar, "collapsed bar"))
    press(control_bar, "expand button", tr("리모컨 메뉴 펼치기", "Expand the control bar"))


def tour_recording():
    press(control_bar, "record button", tr("녹화 시작", "Record"))
    badge = wait_for(status_badge, "status badge")
    time.sleep(3)
    save("badge-recording", badge)
    save("bar-recording", control_bar())
    press(control_bar, "stop button", tr("녹화 완료", "Stop"))
    toast = wait_for(quick_preview_toast, "quick-preview toast", limit=60)
    time.sleep(1)
    save("toast-saved", toast)


def guide():
    return frame_titled("권한 안내", "Permissions")


def pactl(*arguments):
    return subprocess.run(["pactl", *arguments], check=True, capture_output=True, text=True).stdout.strip()


def tour_guide():
    # The test sound server has no microphone: turning it on opens the guide, which says so.
    press(control_bar, "microphone drawer button", tr("마이크 2단 메뉴", "2nd-tier Microphone bar"))
    press(control_bar, "microphone switch", tr("마이크 꺼짐 (소음 차단)", "Mic OFF (Muted)"))
    save("guide-no-microphone", wait_for(guide, "permission guide"))
    # With one plugged in, asking again finds it and everything is ready.
    sink = pactl("load-module", "module-null-sink", "sink_name=screenshot_mic_air")
    source = pactl("load-module", "module-remap-source", "master=screenshot_mic_air.monitor",
                   "source_name=screenshot_mic", "source_properties=device.description=Microphone")
    try:
        press(guide, "microphone button", tr("소리 설정 열기", "Open Sound Settings"))
        time.sleep(1)
        save("guide-ready", guide())
        press(guide, "close button", tr("창 닫기", "Close"))
    finally:
        pactl("unload-module", source)
        pactl("unload-module", sink)
    press(control_bar, "drawer close button", tr("2단 메뉴 접기", "Collapse 2nd-tier bar"))


def tour_locked_guide():
    save("guide-locked", wait_for(guide, "permission guide"))
    press(guide, "check button", tr("1·2번 권한 완료 확인하고 시작하기", "Verify Permissions & Start"))
    time.sleep(2)
    save("guide-locked-checked", guide())
    press(guide, "quit button", tr("앱 종료", "Quit"))


def open_from_tray(entry):
    tray = subprocess.run(["xdotool", "search", "--class", "trayer"], capture_output=True, text=True).stdout.split()
    if not tray:
        raise SystemExit("screenshot-tour: no tray host window")
    # Our icon is the only one in the tray host, at its top left.
    subprocess.run(["xdotool", "mousemove", "12", "12", "click", "3"], check=True)
    time.sleep(1)
    # The tray menu is not on the accessibility bus: its entries are counted (the caller's wait
    # tells when the menu's order changed).
    subprocess.run(["xdotool", "key", "--delay", "80"] + ["Down"] * entry + ["Return"], check=True)


def tour_mixer_window():
    open_from_tray(11)
    mixer = wait_for(lambda: frame_titled("믹서", "Mixer"), "mixer window")
    time.sleep(1)
    save("mixer-window", mixer)


def scheduler():
    return frame_titled("스케줄러", "Scheduler")


def tour_scheduler_window():
    # Left unarmed: armed during a period of the default timetable, it would start recording.
    press(control_bar, "schedule button", tr("다중 교시 자동 녹화 시간표", "Configure multi-session auto-recording"))
    window = wait_for(scheduler, "scheduler window")
    time.sleep(1)
    save("scheduler-window", window)
    # Closed again (the accessibility tree may still list it for a while).
    press(control_bar, "schedule button", tr("다중 교시 자동 녹화 시간표", "Configure multi-session auto-recording"))


def tour_library_window():
    # After the recording: the library lists it and shows it in the inspector.
    open_from_tray(6)
    library = wait_for(lambda: frame_titled("보관함", "Media Library"), "library window")
    time.sleep(2)
    save("library-window", library)


def tour_live_setup_window():
    press(control_bar, "live drawer button", "원클릭 라이브 송출", "One-Click Live Broadcast")
    press(control_bar, "live settings button", tr("라이브 상세 설정 창 열기", "Open Live Broadcast Settings"))
    title = tr("원클릭 라이브 송출 설정", "Live Broadcast Setup")
    setup = wait_for(lambda: frame_titled(title), "live setup window")
    time.sleep(1)
    save("live-setup-window", setup)
    # Closed from the window manager, as a user would, so that it leaves the control bar free.
    window = subprocess.run(["xdotool", "search", "--name", title], capture_output=True, text=True).stdout.split()
    subprocess.run(["xdotool", "windowactivate", "--sync", window[0], "key", "alt+F4"], check=True)
    time.sleep(0.8)
    press(control_bar, "drawer close button", tr("2단 메뉴 접기", "Collapse 2nd-tier bar"))


def tour_settings_window():
    # The thirteenth entry opens the settings, which show the guide when no tab was asked for.
    open_from_tray(13)
    titles = ("환경설정", "Settings ·")
    settings = wait_for(lambda: frame_titled(*titles), "settings window")
    time.sleep(1)
    save("settings-guide", settings)
    press(lambda: frame_titled(*titles), "save and naming tab", tr("저장 폴더 · 파일명", "Save & Naming"))
    settings = frame_titled(*titles)
    save("settings-naming", settings)
    # The rest of the tab, scrolled into view with the wheel.
    x, y, w, h = extents(settings)
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2)] + ["click", "5"] * 10, check=True)
    time.sleep(0.5)
    subprocess.run(["xdotool", "mousemove", "5", "5"], check=True)
    save("settings-naming-end", settings)
    press(lambda: frame_titled(*titles), "shortcuts tab", tr("단축키 변경", "Shortcuts"))
    save("settings-shortcuts", frame_titled(*titles))
    press(lambda: frame_titled(*titles), "recording and AI tab", tr("AI 자동녹화 · 화질", "AI Auto & Quality"))
    save("settings-recording", frame_titled(*titles))
    subprocess.run(["xdotool", "search", "--name", "환경설정|Settings ·", "windowminimize"], check=True)
    time.sleep(0.5)


def main():
    os.makedirs(OUT, exist_ok=True)
    wait_for(program, "program on the accessibility bus", limit=30)
    accept_terms()
    if LOCKED:
        tour_locked_guide()
        return
    bar = wait_for(control_bar, "control bar")
    time.sleep(1)
    save("bar-full", bar)
    tour_drawers()
    tour_guide()
    tour_collapsed()
    tour_mixer_window()
    tour_scheduler_window()
    tour_live_setup_window()
    tour_settings_window()
    tour_recording()
    tour_library_window()


main()
