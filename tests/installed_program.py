#!/usr/bin/env python3
"""Installs a build into a temporary prefix and starts the installed program as a new user.

Usage: installed_program.py CMAKE BUILD_DIR SOURCE_DIR

Passes when the desktop entry validates and the installed program, started offscreen with a
fresh home, copies the starter files of its installed "Initialisation Files" to the new user.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

STARTUP_LIMIT_SECONDS = 60  # a sanitized start on two busy cores
POLL_SECONDS = 0.2


def fail(message):
    raise SystemExit("FAIL: " + message)


def read_bytes(path):
    try:
        with open(path, "rb") as file:
            return file.read()
    except OSError:
        return None


def install(cmake, build_dir, prefix):
    result = subprocess.run([cmake, "--install", build_dir, "--prefix", prefix],
                            capture_output=True, text=True)
    if result.returncode != 0:
        fail("cmake --install failed:\n" + result.stdout + result.stderr)


def check_layout(prefix):
    for path in ["bin/quillmark",
                 "share/applications/quillmark.desktop",
                 "share/icons/hicolor/48x48/apps/quillmark.png",
                 "share/quillmark/TarnwellQuillmark.html",
                 "share/quillmark/Initialisation Files/TarnwellQuillmark.ini"]:
        if not os.path.isfile(os.path.join(prefix, path)):
            fail("not installed: " + path)


def validate_desktop_entry(prefix):
    entry = os.path.join(prefix, "share/applications/quillmark.desktop")
    result = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
    if result.returncode != 0 or result.stdout.strip() or result.stderr.strip():
        fail("desktop-file-validate:\n" + result.stdout + result.stderr)


def fresh_environment(root):
    home = os.path.join(root, "home")
    runtime = os.path.join(root, "runtime")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    env = dict(os.environ)
    for name in ["XDG_DATA_HOME", "XDG_CACHE_HOME", "DISPLAY", "WAYLAND_DISPLAY"]:
        env.pop(name, None)
    env.update({
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_RUNTIME_DIR": runtime,
        # The single-instance socket lies in the temporary folder: another running
        # Quillmark of this user must not answer this one.
        "TMPDIR": root,
        "QT_QPA_PLATFORM": "offscreen",
        # It is killed once it has started, so its leaks mean nothing.
        "ASAN_OPTIONS": "detect_leaks=0",
    })
    return home, env


def starter_files_copied(home, source_dir):
    """True once the new user holds the installed starter files, the template as shipped."""
    starter = os.path.join(source_dir, "resources/Initialisation Files")
    settings = os.path.join(home, ".config/Quillmark")
    data = os.path.join(home, "Documents/Quillmark")
    template = "Templates/CODefault.html"
    # Not install.tmp: the first-start wizard takes it away again.
    return (os.path.isfile(os.path.join(settings, "TarnwellQuillmark.ini"))
            and os.path.isfile(os.path.join(data, "TarnwellQuillmark.mdb"))
            and read_bytes(os.path.join(data, template))
            == read_bytes(os.path.join(starter, template)))


def start_and_wait_for_starter_files(prefix, source_dir, root):
    home, env = fresh_environment(root)
    log_path = os.path.join(root, "program.log")
    with open(log_path, "w") as log:
        program = subprocess.Popen([os.path.join(prefix, "bin/quillmark")], env=env,
                                   stdout=log, stderr=subprocess.STDOUT, cwd=home,
                                   start_new_session=True)
    try:
        deadline = time.monotonic() + STARTUP_LIMIT_SECONDS
        while not starter_files_copied(home, source_dir):
            if program.poll() is not None:
                fail("the installed program ended (%d) before preparing the new user:\n%s"
                     % (program.returncode, read_bytes(log_path).decode(errors="replace")))
            if time.monotonic() > deadline:
                fail("the installed program did not copy its starter files within %d s:\n%s"
                     % (STARTUP_LIMIT_SECONDS, read_bytes(log_path).decode(errors="replace")))
            time.sleep(POLL_SECONDS)
    finally:
        # Its group, so that nothing it started outlives the test either.
        os.killpg(program.pid, signal.SIGKILL)
        program.wait()


def end_on_signal(number, _frame):
    raise SystemExit("FAIL: stopped by signal %d" % number)


def main():
    cmake, build_dir, source_dir = sys.argv[1:4]
    # A time-out of CTest or a Ctrl+C still cleans up through the finally blocks.
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, end_on_signal)
    root = tempfile.mkdtemp(prefix="quillmark-install-")
    try:
        prefix = os.path.join(root, "prefix")
        install(cmake, build_dir, prefix)
        check_layout(prefix)
        validate_desktop_entry(prefix)
        start_and_wait_for_starter_files(prefix, source_dir, root)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("PASS")


if __name__ == "__main__":
    main()
