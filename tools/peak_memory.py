#!/usr/bin/env python3
"""Peak resident memory of a headless game run: mission 11 for 1,000 ticks."""
import os
import resource
import shutil
import subprocess
import sys
import tempfile

exe = sys.argv[1] if len(sys.argv) > 1 else "build/orvalis"
env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy")
# A settings file of its own, so the measurement leaves the player's settings alone.
folder = tempfile.mkdtemp(prefix="orvalis-mem-")
try:
    run = subprocess.run([exe, "-platform", "offscreen", "--settings", folder + "/orvalis.INI",
                          "--mission", "11", "--ticks", "1000"],
                         env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
finally:
    shutil.rmtree(folder, ignore_errors=True)
peak_kib = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print(f"peak memory of a headless run (mission 11, 1000 ticks): {peak_kib / 1024:.1f} MB"
      f" (exit status {run.returncode})")
sys.exit(run.returncode)
