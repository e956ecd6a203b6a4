#!/usr/bin/env python3
"""Turns a DIMACS clique graph and one of its cliques into a vertex cover test.

The complement of a graph's maximum clique is a minimum vertex cover of the
complement graph, so with unit weights its cost is N minus the clique size.

    from_dimacs.py GRAPH.clq "v1 v2 ..." OUTDIR

writes OUTDIR/input.txt (N, M, the edges, the weights), OUTDIR/answer.txt
(the jury's answer: cost, N, neighbour lists ended by 0, weights) and
OUTDIR/output.txt (the cover in increasing order).
"""
import pathlib
import sys


def main() -> None:
    graph_path, clique_text, out_dir = sys.argv[1:4]
    n = 0
    edges = set()
    for line in open(graph_path, encoding="ascii"):
        fields = line.split()
        if fields and fields[0] == "p":
            n = int(fields[2])
        elif fields and fields[0] == "e":
            u, v = sorted((int(fields[1]), int(fields[2])))
            edges.add((u, v))
    clique = {int(v) for v in clique_text.split()}
    assert all((min(a, b), max(a, b)) in edges for a in clique for b in clique if a != b)

    complement = [(u, v) for u in range(1, n + 1) for v in range(u + 1, n + 1) if (u, v) not in edges]
    neighbours = {v: [] for v in range(1, n + 1)}
    for u, v in complement:
        neighbours[u].append(v)
        neighbours[v].append(u)
    cover = [v for v in range(1, n + 1) if v not in clique]
    weights = [1] * n

    out = pathlib.Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    (out / "input.txt").write_text(
        f"{n} {len(complement)}\n"
        + "".join(f"{u} {v}\n" for u, v in complement)
        + " ".join(map(str, weights)) + "\n")
    (out / "answer.txt").write_text(
        f"{len(cover)}\n{n}\n"
        + "".join(" ".join(map(str, neighbours[v] + [0])) + "\n" for v in range(1, n + 1))
        + " ".join(map(str, weights)) + "\n")
    (out / "output.txt").write_text(f"{len(cover)}\n" + " ".join(map(str, cover)) + "\n")


if __name__ == "__main__":
    main()
