#!/usr/bin/env python3
"""Runs the benchmarks and prints one table per workload: ns per call for our function and each
peer, and each peer's time divided by ours (above 1: we are faster).

usage: /usr/bin/python3 bench/run.py [--binary build/bench/orvane_bench] [--json out.json] [--plot ratios.png]
                    [--min-time 0.2] [--repetitions 5] [--filter REGEX]
"""
import argparse
import json
import os
import subprocess
import sys
from collections import OrderedDict

OURS = "orvane"


def run_benchmarks(args):
    cmd = [args.binary, "--benchmark_format=json",
           f"--benchmark_min_time={args.min_time}",
           f"--benchmark_repetitions={args.repetitions}",
           "--benchmark_report_aggregates_only=true",
           f"--benchmark_filter={args.filter}"]
    result = subprocess.run(cmd, check=True, stdout=subprocess.PIPE)
    return json.loads(result.stdout)


def ns_per_call(entry):
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[entry.get("time_unit", "ns")]
    return entry["real_time"] * scale


def medians(report):
    workloads = OrderedDict()
    for b in report["benchmarks"]:
        if b.get("aggregate_name", "median") != "median":
            continue
        workload, impl = b["run_name"].split("/", 1)
        workloads.setdefault(workload, OrderedDict())[impl] = ns_per_call(b)
    return workloads


def print_tables(workloads, out):
    for workload, impls in workloads.items():
        ours = impls.get(OURS)
        out.write(f"\n{workload}\n")
        out.write(f"  {'implementation':<18}{'ns/call':>12}{'peer/ours':>12}\n")
        for impl, ns in impls.items():
            ratio = f"{ns / ours:.2f}x" if ours and impl != OURS else ""
            out.write(f"  {impl:<18}{ns:>12.1f}{ratio:>12}\n")


def plot(workloads, path):
    try:
        import matplotlib
    except ImportError:
        sys.exit("run.py: --plot needs matplotlib (Debian's python3-matplotlib, for /usr/bin/python3)")
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    peers = sorted({i for impls in workloads.values() for i in impls if i != OURS})
    colours = {peer: f"C{k}" for k, peer in enumerate(peers)}
    names = [w for w in workloads if OURS in workloads[w]]
    limit = 20.0  # longer bars are cut and labelled, so that one outlier keeps the scale
    fig, ax = plt.subplots(figsize=(10, 0.55 * len(names) + 1.5))
    labelled = set()
    for j, w in enumerate(names):
        present = [p for p in peers if p in workloads[w]]
        height = 0.8 / len(present)
        for k, peer in enumerate(present):
            ratio = workloads[w][peer] / workloads[w][OURS]
            y = j - 0.4 + height * (k + 0.5)
            ax.barh(y, min(ratio, limit), height=height * 0.9, color=colours[peer],
                    label=None if peer in labelled else peer)
            labelled.add(peer)
            if ratio > limit:
                ax.text(limit, y, f" {ratio:.0f}x", va="center", fontsize="x-small")
    ax.axvline(1.0, color="black", linewidth=0.8)
    ax.set_yticks(range(len(names)))
    ax.set_yticklabels(names)
    ax.invert_yaxis()
    ax.set_xscale("log")
    ax.set_xlim(0.3, limit * 1.6)
    ax.set_xlabel("peer time / our time (log scale; right of 1: we are faster)")
    ax.legend(loc="upper left", bbox_to_anchor=(1.01, 1.0), fontsize="small")
    fig.tight_layout()
    fig.savefig(path, dpi=100)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--binary", default="build/bench/orvane_bench")
    p.add_argument("--json")
    p.add_argument("--plot")
    p.add_argument("--min-time", default="0.2")
    p.add_argument("--repetitions", type=int, default=5)
    p.add_argument("--filter", default=".")
    args = p.parse_args()
    if not os.path.exists(args.binary):
        sys.exit(f"run.py: no benchmark binary at {args.binary}; build with -DORVANE_BENCH=ON")
    report = run_benchmarks(args)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(report, f, indent=1)
    workloads = medians(report)
    print_tables(workloads, sys.stdout)
    if args.plot:
        plot(workloads, args.plot)


if __name__ == "__main__":
    main()
