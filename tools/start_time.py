#!/usr/bin/env python3
"""Start-up time of the real game: from exec to the title's first frame on
screen (the first line the game writes to KZ_FRAME_TIMES, after that frame was
presented), with the processor time the process had used by then and its peak
resident memory (VmHWM) at that moment. Each run is a fresh process under a private Xvfb.

  tools/start_time.py GAME [--runs 3] [--cpus 0,1] [--audio dummy|none]

--audio none leaves SDL_AUDIODRIVER unset (on a machine without a sound card
SDL then finds no device); --cpus pins the game with taskset."""
import argparse, os, signal, statistics, subprocess, sys, tempfile, time

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--cpus", default="0,1")
    ap.add_argument("--audio", default="dummy", choices=["dummy", "none"])
    a = ap.parse_args()
    tmp = tempfile.mkdtemp()
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            pass_fds=[w], stderr=subprocess.DEVNULL)
    os.close(w)
    display = ":" + os.read(r, 64).decode().split()[0]
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11")
    env.pop("WAYLAND_DISPLAY", None)
    if a.audio == "dummy":
        env["SDL_AUDIODRIVER"] = "dummy"
    else:
        env.pop("SDL_AUDIODRIVER", None)
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    tick = os.sysconf("SC_CLK_TCK")
    walls, cpus, peaks = [], [], []
    try:
        for run in range(a.runs):
            log = os.path.join(tmp, f"frames{run}.txt")
            env["KZ_FRAME_TIMES"] = log
            began = time.monotonic()
            game = subprocess.Popen(["taskset", "-c", a.cpus, a.game], env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            while not (os.path.exists(log) and os.path.getsize(log) > 0):
                if game.poll() is not None or time.monotonic() - began > 30:
                    sys.exit("the game ended or showed nothing")
                time.sleep(0.0005)
            wall = time.monotonic() - began
            with open(f"/proc/{game.pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            cpu = (int(fields[11]) + int(fields[12])) / tick  # utime + stime, all threads
            with open(f"/proc/{game.pid}/status") as f:
                peak = next(int(l.split()[1]) for l in f if l.startswith("VmHWM:")) / 1024  # MiB
            game.send_signal(signal.SIGTERM)
            game.wait(10)
            walls.append(wall)
            cpus.append(cpu)
            peaks.append(peak)
            print(f"run {run + 1}: title after {wall:.3f} s, {cpu:.2f} s processor time, VmHWM {peak:.0f} MiB",
                  flush=True)
            time.sleep(0.5)
    finally:
        wm.terminate(); xvfb.terminate(); wm.wait(); xvfb.wait()
    print(f"title after exec: min {min(walls):.3f} s, median {statistics.median(walls):.3f} s; "
          f"processor time min {min(cpus):.2f} s, median {statistics.median(cpus):.2f} s; "
          f"VmHWM min {min(peaks):.0f} MiB, median {statistics.median(peaks):.0f} MiB")

main()
