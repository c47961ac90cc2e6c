#!/usr/bin/env python3
"""Runs benchmark programs in interleaved repetitions and prints min and median per benchmark.

    bench/compare.py --reps 5 --cpus 4,5 --filter 'Drain' before=/tmp/old/net_bench after=build/default/bench/src/net/net_bench

Each repetition runs every program once, in turn, pinned with taskset to the given cores, so the
programs see the same machine load. Times are real time per iteration in the benchmark's unit;
items/s and bytes/s counters are printed as medians. Also prints the load average at the start.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys


# Fields of a benchmark's JSON record that are not counters.
SKIP = {"family_index", "per_family_instance_index", "repetitions", "repetition_index", "threads",
        "iterations", "real_time", "cpu_time", "time_unit", "name", "run_name", "run_type", "label",
        "aggregate_name", "error_occurred", "error_message", "files", "items"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--reps", type=int, default=5)
    parser.add_argument("--cpus", default="")
    parser.add_argument("--filter", default=".")
    parser.add_argument("--arg", action="append", default=[], help="extra argument for every program")
    parser.add_argument("programs", nargs="+", help="label=path")
    options = parser.parse_args()
    programs = [p.split("=", 1) if "=" in p else (os.path.basename(p), p) for p in options.programs]
    times, units, rates = {}, {}, {}
    print("load average at start: %.2f %.2f %.2f" % os.getloadavg())
    for rep in range(options.reps):
        for label, path in programs:
            command = ([("taskset"), "-c", options.cpus] if options.cpus else []) + [
                path, "--benchmark_filter=" + options.filter, "--benchmark_format=json"] + options.arg
            run = subprocess.run(command, capture_output=True, text=True)
            if run.returncode != 0:
                sys.stderr.write(run.stderr)
                sys.exit("%s failed" % label)
            for bench in json.loads(run.stdout)["benchmarks"]:
                if bench.get("error_occurred"):
                    sys.exit("%s %s: %s" % (label, bench["name"], bench.get("error_message")))
                key = (bench["name"], label)
                times.setdefault(key, []).append(bench["real_time"])
                units[key] = bench["time_unit"]
                for counter, value in bench.items():
                    if counter in SKIP or not isinstance(value, (int, float)):
                        continue
                    rates.setdefault(key + (counter,), []).append(value)
    width = max(len("%s [%s]" % key) for key in times)
    for key in sorted(times):
        values = times[key]
        extra = ""
        for rate_key in sorted(k for k in rates if k[:2] == key):
            extra += "  %s median %.4g" % (rate_key[2], statistics.median(rates[rate_key]))
        print("%-*s  min %10.4g  median %10.4g %s  (n=%d)%s" % (
            width, "%s [%s]" % key, min(values), statistics.median(values), units[key], len(values), extra))


if __name__ == "__main__":
    main()
