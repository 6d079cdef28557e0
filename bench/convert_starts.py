#!/usr/bin/env python3
"""Times the converter's corpus batch (default jobs) started the three ways real callers start
it, in memory (tmpfs) and on an ordinary disk, and reports the medians and their ratios to the
shell-started figure (target: within 1.2x):

  python   Python's subprocess.run with its defaults: only descriptors 0, 1 and 2 are open
  service  as systemd, cron or a container starts a program: only 0, 1 and 2, standard input
           from /dev/null, output to a log file, a session of its own, a bare environment
  shell    as an interactive shell starts it: descriptors 250 and 255 open besides

The runs of the three ways alternate, so that the load of the machine weighs on each alike.
  bench/convert_starts.py [RUNS] [CONVERTER]   (RUNS defaults to 21; the converter to
                                                build/plexidune-convert)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
runs = int(sys.argv[1]) if len(sys.argv) > 1 else 21
convert = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else
                          os.path.join(root, "build", "plexidune-convert"))
corpus = os.environ.get("PLEXIDUNE_CORPUS_DIR", os.path.join(root, "..", "shared", "corpus", "ppt"))
if not os.access(convert, os.X_OK):
    sys.exit("build the project first (build/plexidune-convert)")
if not os.path.isdir(corpus):
    sys.exit("no corpus at " + corpus)


def python_way(command, log):
    return subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def service_way(command, log):
    with open(log, "ab") as out:
        return subprocess.run(command, stdin=subprocess.DEVNULL, stdout=out, stderr=out,
                              start_new_session=True,
                              env={"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "LANG": "C.UTF-8"})


def shell_way(command, log):
    null = os.open("/dev/null", os.O_RDONLY)
    os.dup2(null, 250)
    os.dup2(null, 255)
    os.close(null)
    try:
        return subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              pass_fds=(250, 255))
    finally:
        os.close(250)
        os.close(255)


ways = [("python", python_way), ("service", service_way), ("shell", shell_way)]


def race(place, label):
    work = tempfile.mkdtemp(prefix="plexidune-starts.", dir=place)
    try:
        decks = os.path.join(work, "corpus")
        os.mkdir(decks)
        for name in sorted(os.listdir(corpus)):
            if name.endswith(".ppt"):
                shutil.copyfile(os.path.join(corpus, name), os.path.join(decks, name))
        names = sorted(os.path.join(decks, n) for n in os.listdir(decks))
        out = os.path.join(work, "out")
        command = [convert, "-q", "-o", out] + names
        log = os.path.join(work, "service.log")
        os.sync()  # the copies reach the disk now, not while the runs wait for it
        seconds = {name: [] for name, _ in ways}
        for _ in range(runs):
            for name, way in ways:
                shutil.rmtree(out, ignore_errors=True)
                start = time.perf_counter()
                way(command, log)
                seconds[name].append(time.perf_counter() - start)
        fs = subprocess.run(["stat", "-f", "-c", "%T", work], capture_output=True,
                            text=True).stdout.strip()
        print(f"{label} ({fs}, {work}), {len(names)} decks, median of {runs}:")
        shell = statistics.median(seconds["shell"])
        for name, _ in ways:
            median = statistics.median(seconds[name])
            ratio = median / shell if shell > 0 else 0
            verdict = "" if name == "shell" else \
                f"   {ratio:.2f}x the shell's (<= 1.2x: {'met' if ratio <= 1.2 else 'NOT met'})"
            print(f"  {name:8} {median * 1000:8.2f} ms{verdict}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


with open("/proc/loadavg") as load:
    print(f"load: {' '.join(load.read().split()[:3])}; {os.cpu_count()} processors")
memory = "/dev/shm" if os.path.isdir("/dev/shm") else tempfile.gettempdir()
race(memory, "in memory")
os.makedirs(os.path.join(root, "build"), exist_ok=True)
race(os.path.join(root, "build"), "on disk")
