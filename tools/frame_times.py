#!/usr/bin/env python3
"""Reports the frame times the game wrote with KZ_FRAME_TIMES=<file>.

    tools/frame_times.py FILE [--skip SECONDS] [--limit MS]

Each line of FILE is "<seconds since the first frame> <busy milliseconds>
<game-thread processor milliseconds>". Frames before --skip seconds (default 1:
start-up is not play) are left out. Prints the count, median, p99, p99.9 and
maximum of both figures, the frames whose busy time is over --limit (default
8 ms) with their times, and exits 1 when there are any; then the frames whose
processor time is over the limit, costliest first.
"""
import argparse
import sys


def percentile(sorted_values, fraction):
    if not sorted_values:
        return 0.0
    index = min(len(sorted_values) - 1, int(fraction * len(sorted_values)))
    return sorted_values[index]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file")
    parser.add_argument("--skip", type=float, default=1.0)
    parser.add_argument("--limit", type=float, default=8.0)
    args = parser.parse_args()

    frames = []
    with open(args.file) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2:
                cpu = float(parts[2]) if len(parts) >= 3 else float("nan")
                frames.append((float(parts[0]), float(parts[1]), cpu))
    kept = [f for f in frames if f[0] >= args.skip]
    if not kept:
        print("no frames after %.1f s" % args.skip)
        return 1
    print("frames %d over %.1f s" % (len(kept), kept[-1][0] - kept[0][0]))
    for name, column in (("busy", 1), ("processor", 2)):
        times = sorted(f[column] for f in kept)
        print("%-9s median %.3f ms  p99 %.3f ms  p99.9 %.3f ms  max %.3f ms" %
              (name, percentile(times, 0.5), percentile(times, 0.99), percentile(times, 0.999), times[-1]))
    over = [f for f in kept if f[1] > args.limit]
    print("busy over %.1f ms: %d" % (args.limit, len(over)))
    for t, ms, cpu in over[:20]:
        print("  at %.3f s: %.3f ms (processor %.3f ms)" % (t, ms, cpu))
    # On a loaded machine the busy time mostly waits for other processes; the
    # game thread's own processor time is what the game asks of a core.
    over_cpu = sorted((f for f in kept if f[2] > args.limit), key=lambda f: -f[2])
    print("processor over %.1f ms: %d" % (args.limit, len(over_cpu)))
    for t, ms, cpu in over_cpu[:20]:
        print("  at %.3f s: processor %.3f ms (busy %.3f ms)" % (t, cpu, ms))
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
