#!/usr/bin/env python3
"""Runs the benchmark hosts of both targets and prints one table with both side by side: the
median ns per call of ours and each peer's time divided by ours (above 1: we are faster).

The x86-64 Linux host is build/bench/orvane_bench; the 32-bit Windows host is
build-win32/bench/host/mireth.exe beside its copy of the DLL, run under Wine in a prefix of its
own (build-win32/bench-wineprefix). Each target runs --runs times, the targets taking turns, so
that a change of the machine's load falls on both; a case's figure is the median over the runs
of each run's median sample, a ratio the median of the ratios within each run.

usage: /usr/bin/python3 bench/run.py [--targets linux,windows] [--runs 3] [--repetitions 5]
           [--min-time 0.1] [--filter REGEX] [--json bench/results.json] [--plot bench/ratios.png]
       /usr/bin/python3 bench/run.py --from-json bench/results.json [--plot bench/ratios.png]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OURS = "orvane"
# The floors of the device queries, each the least that any implementation must do.
FLOORS = {
    "open_read_close": "bare open, read, close of each file",
    "readdir_sort": "one pass of readdir and a sort",
    "readdir_sort_reads": "readdir, a sort, then the first 1000 files read",
    "read_whole_file": "one open, read and close of the whole file",
    "write_flush_rename": "the file written anew, flushed and renamed over the old one",
}
# Peer columns of the text table, each with the case names that fill it.
PEER_COLUMNS = [
    ("C runtime", ("snprintf", "strtod", "strtol", "sscanf")),
    ("stb_sprintf", ("stb_sprintf",)),
    ("{fmt}", ("fmt",)),
    ("std::to_chars / from_chars", ("to_chars", "from_chars")),
    ("fast_float", ("fast_float",)),
]
# Workload names as the tables show them.
LABELS = {
    "int_d": "`%d`", "int_5d": "`%5d`", "int_08x": "`%08x`", "str_s": "`%s`",
    "str_irange": "`IRange%d`", "str_line_key": "`%sString%d`",
    "mixed_line": "`%-12s\\|%6d\\|%08x\\|%.3f`", "float_f": "`%f`", "float_3f": "`%.3f`",
    "float_e": "`%e`", "float_10e": "`%.10e`", "float_g": "`%g`", "latof": "`latof`",
    "latol": "`latol`", "scan_d_f_s": "`lsscanf` \"%d %f %s\"",
    "scan_long_input": "`lsscanf` \"%d\" before 64 KiB", "max_current": "`OrvaneMaxCurrent`",
    "path_1000_files": "`OrvanePath`, 1000 files",
    "path_1000_files_beside_16_gib": "`OrvanePath`, 1000 files and a sparse 16 GiB one",
    "message_2_lines": "`OrvaneMessage`, 2 lines",
    "message_1000_lines": "`OrvaneMessage`, 1000 lines of a 1 MiB file",
    "list_1000_files": "`ReadOrvaneDirectory`, 1000 files",
    "list_10000_files": "`ReadOrvaneDirectory`, 10 000 files",
    "list_100000_files": "`ReadOrvaneDirectory`, 100 000 files",
    "path_100000_files": "`OrvanePath`, 100 000 files",
    "set_value": "`OrvaneSetValue`, one value of a small file",
}


def floor_of(impls):
    """The name of the floor that a device query stands beside, or None for a text workload."""
    return next((name for name in FLOORS if name in impls), None)


class Target:
    def __init__(self, key, label, binary, command):
        self.key, self.label, self.binary, self.command = key, label, binary, command
        self.reports = []


def targets(args):
    wine_run = os.path.join(ROOT, "tools", "wine-run.sh")
    prefix = os.path.abspath(args.wine_prefix)
    known = {
        "linux": Target("linux", "x86-64", args.linux_binary, [args.linux_binary]),
        "windows": Target("windows", "i686", args.windows_binary,
                          ["bash", wine_run, prefix, args.windows_binary]),
    }
    chosen = []
    for key in args.targets.split(","):
        if key not in known:
            sys.exit(f"run.py: unknown target {key!r} (linux, windows)")
        t = known[key]
        if not os.path.exists(t.binary):
            sys.exit(f"run.py: no benchmark host at {t.binary}; build with -DORVANE_BENCH=ON "
                     "(README.md of bench/ gives the commands)")
        chosen.append(t)
    return chosen


def kept_reports(path):
    """The targets and their runs as --json wrote them."""
    try:
        with open(path) as f:
            kept = json.load(f)
        chosen = []
        for label, entry in kept.items():
            t = Target("windows" if label == "i686" else "linux", label, None, None)
            t.reports = entry["runs"]
            chosen.append(t)
        return chosen
    except (OSError, ValueError, KeyError, TypeError) as e:
        sys.exit(f"run.py: {path} is not a file that --json wrote ({e})")


def run_once(target, args):
    cmd = target.command + ["--format=json", f"--min-time={args.min_time}",
                            f"--repetitions={args.repetitions}", f"--filter={args.filter}"]
    result = subprocess.run(cmd, stdout=subprocess.PIPE)
    if result.returncode != 0:
        sys.exit(f"run.py: {' '.join(cmd)} failed with status {result.returncode}")
    return json.loads(result.stdout)


def per_run(target):
    """{workload: {implementation: [ns of each run]}}: each run's median sample of the case."""
    workloads = {}
    for report in target.reports:
        for b in report["benchmarks"]:
            workload, impl = b["name"].split("/", 1)
            workloads.setdefault(workload, {}).setdefault(impl, []).append(b["median_ns"])
    return workloads


def ns(impls, name):
    """A case's figure: the median over the runs."""
    return statistics.median(impls[name])


def ratio(impls, peer_names, ours=OURS):
    """The first present peer's time divided by ours, and its name: the median of the ratios
    within each run, since a run as a whole may be slower (under Wine by up to half)."""
    for name in peer_names:
        if name in impls and ours in impls and len(impls[name]) == len(impls[ours]):
            return statistics.median(p / o for p, o in zip(impls[name], impls[ours])), name
    return None, None


def ns_text(ns):
    if ns >= 1e6:
        return f"{ns / 1e6:.2f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.1f} µs"
    return f"{ns:.1f}"


def write_table(out, header, rows, text_columns=1):
    """A Markdown table: the first text_columns left-aligned, the figures right-aligned."""
    out.write("| " + " | ".join(header) + " |\n")
    out.write("|" + "---|" * text_columns + "---:|" * (len(header) - text_columns) + "\n")
    for row in rows:
        out.write("| " + " | ".join(row) + " |\n")


def text_table(chosen, results, out):
    """The text workloads: per target, ours in ns and each peer column as peer/ours."""
    workloads = [w for w in LABELS if any(w in results[t.key] and not floor_of(results[t.key][w])
                                          for t in chosen)]
    workloads += sorted({w for t in chosen for w in results[t.key]
                         if w not in LABELS and not floor_of(results[t.key][w])})
    if not workloads:
        return
    columns = [c for c in PEER_COLUMNS
               if any(n in results[t.key].get(w, {}) for t in chosen for w in workloads
                      for n in c[1])]
    header = ["workload"]
    for t in chosen:
        header += [f"{t.label} ours ns"] + [f"{name} {t.label}" for name, _ in columns]
    rows = []
    for w in workloads:
        row = [LABELS.get(w, w)]
        for t in chosen:
            impls = results[t.key].get(w, {})
            row.append(f"{ns(impls, OURS):.1f}" if OURS in impls else "")
            for _, names in columns:
                r, name = ratio(impls, names)
                if r is None:
                    row.append("")
                else:
                    # The C runtime's column says which function stood in.
                    extra = f" ({name})" if name in ("strtod", "strtol", "sscanf") else ""
                    row.append(f"{r:.2f}x{extra}")
        rows.append(row)
    write_table(out, header, rows)


def device_table(chosen, results, out):
    """The device queries beside their floor: ours, the floor and ours/floor per target."""
    workloads = [w for w in LABELS if any(floor_of(results[t.key].get(w, {})) for t in chosen)]
    if not workloads:
        return
    header = ["device information", "floor"]
    for t in chosen:
        header += [f"{t.label} ours", f"{t.label} floor", f"{t.label} ours / floor"]
    rows = []
    for w in workloads:
        floors = {floor_of(results[t.key].get(w, {})) for t in chosen} - {None}
        row = [LABELS.get(w, w), "; ".join(FLOORS[f] for f in sorted(floors))]
        for t in chosen:
            impls = results[t.key].get(w, {})
            floor = floor_of(impls)
            if OURS in impls and floor:
                row += [ns_text(ns(impls, OURS)), ns_text(ns(impls, floor)),
                        f"{ratio(impls, (OURS,), ours=floor)[0]:.2f}x"]
            else:
                row += ["", "", ""]
        rows.append(row)
    out.write("\n")
    write_table(out, header, rows, text_columns=2)


# The goals: ours at least this much faster than the fastest library peer and than the C
# runtime; a device query at most this much slower than its floor.
GOAL_PEER, GOAL_C_RUNTIME, GOAL_FLOOR = 1.25, 3.0, 1.3


def goal_misses(chosen, results, out):
    """One line per workload and target that misses a goal, with the figure that misses."""
    c_runtime = PEER_COLUMNS[0][1]
    library_peers = [n for _, names in PEER_COLUMNS[1:] for n in names]
    misses = []
    order = list(LABELS)
    for t in chosen:
        for w in sorted(results[t.key], key=lambda w: order.index(w) if w in order else len(order)):
            impls = results[t.key][w]
            if OURS not in impls:
                continue
            label = LABELS.get(w, w)
            floor = floor_of(impls)
            if floor:
                r = ratio(impls, (OURS,), ours=floor)[0]
                if r > GOAL_FLOOR:
                    misses.append(f"{t.label} {label}: {r:.2f}x its floor (goal {GOAL_FLOOR}x)")
                continue
            present = [(ratio(impls, (n,))[0], n) for n in library_peers if n in impls]
            if present:
                r, name = min(present)
                if r < GOAL_PEER:
                    misses.append(f"{t.label} {label}: {r:.2f}x {name} (goal {GOAL_PEER}x)")
            r, name = ratio(impls, c_runtime)
            if r is not None and r < GOAL_C_RUNTIME:
                misses.append(f"{t.label} {label}: {r:.2f}x {name} (goal {GOAL_C_RUNTIME}x)")
    out.write("\nGoals missed:" + "".join(f"\n- {m}" for m in misses) + "\n" if misses
              else "\nEvery goal met.\n")


def describe(chosen, out):
    for t in chosen:
        c = t.reports[0]["context"]
        out.write(f"{t.label}: {c['target']}, compiler {c['compiler']}, C runtime "
                  f"{c['c_runtime']}, inputs {c['inputs']}; {len(t.reports)} runs of "
                  f"{c['repetitions']} samples of {c['min_time']} s\n")
    digests = {t.reports[0]["context"]["inputs"] for t in chosen}
    if len(digests) > 1:
        out.write("warning: the targets measured different inputs (digests differ)\n")


def plot(chosen, results, path):
    try:
        import matplotlib
    except ImportError:
        sys.exit("run.py: --plot needs matplotlib (Debian's python3-matplotlib, for "
                 "/usr/bin/python3)")
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    import matplotlib.ticker

    names = [w for w in LABELS if any(OURS in results[t.key].get(w, {}) for t in chosen)]
    # One colour per column of the tables, the floor of the device queries as one more.
    groups = PEER_COLUMNS + [("the floor of a device query", tuple(FLOORS))]
    colours = {label: f"C{k}" for k, (label, _) in enumerate(groups)}
    limit = 20.0  # longer bars are cut and labelled, so that one outlier keeps the scale
    fig, axes = plt.subplots(1, len(chosen), sharey=True, squeeze=False,
                             figsize=(6 * len(chosen) + 2, 0.5 * len(names) + 1.5))
    labelled = set()
    for ax, t in zip(axes[0], chosen):
        for j, w in enumerate(names):
            impls = results[t.key].get(w, {})
            present = [(label, r) for label, peer_names in groups
                       for r in [ratio(impls, peer_names)[0]] if r is not None]
            for k, (label, r) in enumerate(present):
                height = 0.8 / len(present)
                y = j - 0.4 + height * (k + 0.5)
                ax.barh(y, min(r, limit), height=height * 0.9, color=colours[label],
                        label=None if label in labelled else label)
                labelled.add(label)
                if r > limit:
                    ax.text(limit, y, f" {r:.0f}x", va="center", fontsize="x-small")
        ax.axvline(1.0, color="black", linewidth=0.8)
        ax.set_xscale("log")
        ax.set_xlim(0.1, limit * 1.6)
        ax.set_xticks([0.2, 0.5, 1, 2, 5, 10, 20])
        ax.xaxis.set_major_formatter(matplotlib.ticker.FormatStrFormatter("%gx"))
        ax.set_title(f"{t.reports[0]['context']['target']} ({t.reports[0]['context']['c_runtime']})",
                     fontsize="medium")
        ax.set_xlabel("peer time / our time (right of 1: we are faster)")
    axes[0][0].set_yticks(range(len(names)))
    axes[0][0].set_yticklabels([LABELS[w].replace("`", "").replace("\\|", "|") for w in names])
    axes[0][0].invert_yaxis()
    fig.legend(loc="upper left", bbox_to_anchor=(1.0, 0.95), fontsize="small")
    fig.tight_layout()
    fig.savefig(path, dpi=100, bbox_inches="tight")


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--targets", default="linux,windows")
    p.add_argument("--linux-binary", default=os.path.join(ROOT, "build/bench/orvane_bench"))
    p.add_argument("--windows-binary",
                   default=os.path.join(ROOT, "build-win32/bench/host/mireth.exe"))
    p.add_argument("--wine-prefix", default=os.path.join(ROOT, "build-win32/bench-wineprefix"))
    p.add_argument("--runs", type=int, default=3)
    p.add_argument("--repetitions", type=int, default=5)
    p.add_argument("--min-time", default="0.1")
    p.add_argument("--filter", default=".")
    p.add_argument("--json", help="keep every run's report in this file")
    p.add_argument("--from-json", help="tables and plot of the reports kept in this file, "
                                       "instead of running the hosts")
    p.add_argument("--plot")
    args = p.parse_args()
    if args.from_json:
        chosen = kept_reports(args.from_json)
    else:
        chosen = targets(args)
        try:
            for run in range(args.runs):
                for t in chosen:
                    print(f"run.py: {t.label} run {run + 1} of {args.runs}", file=sys.stderr)
                    t.reports.append(run_once(t, args))
        finally:
            if any(t.key == "windows" for t in chosen):
                env = dict(os.environ, WINEPREFIX=os.path.abspath(args.wine_prefix))
                subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
    results = {t.key: per_run(t) for t in chosen}
    if args.json:
        with open(args.json, "w") as f:
            json.dump({t.label: {"runs": t.reports,
                                 "medians_ns": {w: {i: ns(impls, i) for i in impls}
                                                for w, impls in results[t.key].items()}}
                       for t in chosen}, f, indent=1)
    describe(chosen, sys.stdout)
    text_table(chosen, results, sys.stdout)
    device_table(chosen, results, sys.stdout)
    goal_misses(chosen, results, sys.stdout)
    if args.plot:
        plot(chosen, results, args.plot)


if __name__ == "__main__":
    main()
