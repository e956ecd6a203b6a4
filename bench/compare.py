#!/usr/bin/env python3
"""Runs two builds of check on the same random cases and reports any case
where they differ: exit code, console text or result file, byte for byte.

    bench/compare.py OLD_CHECK NEW_CHECK [--cases N] [--seed S] [--keep DIR]

A change to the reading hot path must leave every verdict, message and byte
as it was; this puts the old and the new program side by side on answers
and outputs full of unusual tokens (signs, hexadecimal, long and overlong
tokens, out-of-range numbers, Ctrl-Z, NUL bytes), on tokens that straddle
the stream's block boundaries, and on files with no final separator.
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

BLOCK = 64 * 1024

ODD_TOKENS = [
    "0", "-0", "+0", "+5", "-17", "$1F", "$1f", "-$8000", "$FFFF8000", "$FFFF",
    "$", "-", "+", "--1", "+-1", "-$", "$-1", "12abc", "3.5", "1e3", "0x10",
    "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967296",
    "000000000012", "0000000000", "999999999", "1000000000", "9999999999",
    "123456789", "1234567890", "12345678901", "32767", "32768", "-32768", "-32769",
    "$FFFFFFFF", "$100000000", "$00000000000001", "-$FFFFFFFF", "$80000000",
    "1" * 255, "1" * 256, "9" * 300, "0" * 255 + "1", "x", "\x00", "7\x00", "\xff",
    "12\x1a34", "\x1a", "5\x1a", "$g", "65536", "1000", "1001", "-1",
]


def separator(rng):
    return rng.choice([" ", " ", " ", "\t", "\r\n", "\n", "\r", "  ", " \r\n\t "])


def token(rng, value, odd):
    if rng.random() < odd:
        return rng.choice(ODD_TOKENS)
    if rng.random() < 0.05:
        return rng.choice(["+", "0", "00", "$"]) + str(value) if value >= 0 else str(value)
    return str(value)


def join(rng, values, tail, odd):
    """Writes the values as tokens, now and then straddling a block edge."""
    parts = []
    length = 0
    for v in values:
        t = token(rng, v, odd)
        sep = separator(rng)
        if rng.random() < 0.02:
            # Blanks up to a little before the next block edge, so that
            # the following tokens cross it.
            edge = (length // BLOCK + 1) * BLOCK
            sep = " " * max(1, edge - length - rng.randint(0, 12))
        parts.append(t)
        parts.append(sep)
        length += len(t) + len(sep)
    text = "".join(parts)
    if not tail:
        text = text.rstrip(" \t\r\n")
    if rng.random() < 0.03:
        cut = rng.randint(0, len(text))
        text = text[:cut] + "\x1a" + text[cut:]
    if rng.random() < 0.02:
        text = text[: rng.randint(0, len(text))]
    return text.encode("latin-1")


def make_case(rng):
    n = rng.choice([0, 1, 2, 3, 5, 8, 30, 200, -1])
    edges = set()
    if n > 1:
        for _ in range(rng.randint(0, 3 * n)):
            a, b = rng.randint(1, n), rng.randint(1, n)
            if a != b:
                edges.add((min(a, b), max(a, b)))
    lists = {v: [] for v in range(1, max(n, 0) + 1)}
    for a, b in sorted(edges):
        side = rng.random()
        if side < 0.7 or side < 0.85:
            lists[a].append(b)
        if side < 0.7 or side >= 0.85:
            lists[b].append(a)
    weights = [rng.randint(-3, 1000) for _ in range(max(n, 0))]
    cover = [v for v in range(1, max(n, 0) + 1) if rng.random() < 0.6]
    if rng.random() < 0.1:
        rng.shuffle(cover)
    if rng.random() < 0.05:
        cover.append(rng.randint(-2, n + 2))
    cost = sum(weights[v - 1] for v in cover if 1 <= v <= n)
    if rng.random() < 0.1:
        cost += rng.randint(-2, 2)
    jury = cost if rng.random() < 0.9 else cost + 1

    answer = [jury, n]
    for v in range(1, max(n, 0) + 1):
        answer += lists[v] + [0]
    answer += weights
    if rng.random() < 0.3:
        answer += [rng.randint(0, 9) for _ in range(rng.randint(1, 5))]  # never read
    output = [cost] + cover
    if rng.random() < 0.03:
        output.append(rng.randint(1, 5))
    # Now and then a long padding run, so that the lists cross blocks.
    if rng.random() < 0.1:
        output = [cost] + cover * rng.randint(1, 3)
    return (join(rng, answer, rng.random() < 0.8, 0.003),
            join(rng, output, rng.random() < 0.8, 0.05))


def run(check, directory, with_result):
    args = [check, "input.txt", "output.txt", "answer.txt"]
    result = os.path.join(directory, "result.txt")
    if os.path.exists(result):
        os.remove(result)
    if with_result:
        args.append("result.txt")
    p = subprocess.run(args, cwd=directory, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    saved = None
    if os.path.exists(result):
        with open(result, "rb") as f:
            saved = f.read()
    return p.returncode, p.stdout, p.stderr, saved


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--cases", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep", help="copy each differing case into this directory")
    args = parser.parse_args()
    args.old, args.new = os.path.abspath(args.old), os.path.abspath(args.new)
    rng = random.Random(args.seed)
    differing = 0
    verdicts = {}
    with tempfile.TemporaryDirectory() as directory:
        for case in range(args.cases):
            answer, output = make_case(rng)
            for name, data in (("answer.txt", answer), ("output.txt", output), ("input.txt", b"")):
                with open(os.path.join(directory, name), "wb") as f:
                    f.write(data)
            with_result = rng.random() < 0.3
            old = run(args.old, directory, with_result)
            new = run(args.new, directory, with_result)
            verdicts[old[0]] = verdicts.get(old[0], 0) + 1
            if old != new:
                differing += 1
                print(f"case {case} differs: old {old!r}\n    new {new!r}", file=sys.stderr)
                if args.keep:
                    target = os.path.join(args.keep, f"case{case}")
                    shutil.copytree(directory, target, dirs_exist_ok=True)
    summary = ", ".join(f"exit {code}: {count}" for code, count in sorted(verdicts.items()))
    print(f"{args.cases} cases ({summary}); {differing} differ")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
