#!/usr/bin/env python3
"""Finds copy-paste in the C++ sources: runs of tokens that occur twice or more.

    python3 tools/find_clones.py [--min-tokens N] [--list] [--root DIR] [FOLDER ...]

Comments and preprocessor lines are dropped, numbers and string literals count
as one token each whatever their value (a copy with other constants is still a
copy); names are kept as they are. Every window of N tokens (default 60) that
appears at two or more places marks its tokens as copied. The summary gives
the lines that hold a copied token, against all code lines, per top folder;
--list prints the copied line ranges of each file with a place that holds the
same run.
"""
import argparse
import collections
import os
import re
import sys

TOKEN = re.compile(
    r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'|[A-Za-z_]\w*|\d[\w.]*|::|->|<<|>>|[<>=!+\-*/%&|^]=|&&|\|\||\+\+|--|\S'
)
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)


def tokens_of(text):
    """(token, line) pairs of a source text, literals folded."""
    out = []
    text = COMMENT.sub(lambda m: '\n' * m.group(0).count('\n'), text)
    for line_no, line in enumerate(text.split('\n'), 1):
        if line.lstrip().startswith('#'):
            continue
        for m in TOKEN.finditer(line):
            t = m.group(0)
            if t[0] in '"\'':
                t = '"S"'
            elif t[0].isdigit():
                t = '0'
            out.append((t, line_no))
    return out


def sources(root, folders):
    for folder in folders:
        base = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(('.cpp', '.h')):
                    path = os.path.join(dirpath, name)
                    yield os.path.relpath(path, root), path


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('folders', nargs='*', default=['engine', 'game', 'app', 'tests', 'tools', 'bench', 'server'])
    parser.add_argument('--root', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    parser.add_argument('--min-tokens', type=int, default=60)
    parser.add_argument('--list', action='store_true')
    args = parser.parse_args()
    n = args.min_tokens

    files = []  # (name, tokens)
    for name, path in sources(args.root, args.folders):
        with open(path, encoding='utf-8', errors='replace') as f:
            files.append((name, tokens_of(f.read())))

    windows = collections.defaultdict(list)
    for fi, (_, toks) in enumerate(files):
        words = [t for t, _ in toks]
        for i in range(len(words) - n + 1):
            windows[hash(tuple(words[i:i + n]))].append((fi, i))

    copied = [bytearray(len(toks)) for _, toks in files]
    partner = [dict() for _ in files]
    for places in windows.values():
        if len(places) < 2:
            continue
        # Overlapping places of one run in one file (a run repeating itself) are one place.
        distinct = []
        for fi, i in places:
            if distinct and distinct[-1][0] == fi and i - distinct[-1][1] < n:
                continue
            distinct.append((fi, i))
        if len(distinct) < 2:
            continue
        for k, (fi, i) in enumerate(distinct):
            other = distinct[1] if k == 0 else distinct[0]
            for j in range(i, i + n):
                copied[fi][j] = 1
            partner[fi].setdefault(i, other)

    total_lines = collections.Counter()
    copied_lines = collections.Counter()
    listing = []
    for fi, (name, toks) in enumerate(files):
        top = name.split(os.sep)[0]
        lines = {line for _, line in toks}
        hit = sorted({toks[j][1] for j in range(len(toks)) if copied[fi][j]})
        total_lines[top] += len(lines)
        copied_lines[top] += len(hit)
        if args.list and hit:
            ranges = []
            start = prev = hit[0]
            for line in hit[1:] + [None]:
                if line is not None and line <= prev + 1:
                    prev = line
                    continue
                ranges.append((start, prev))
                if line is not None:
                    start = prev = line
            for a, b in ranges:
                where = ''
                for i, (ofi, oi) in sorted(partner[fi].items()):
                    if a <= toks[i][1] <= b:
                        where = '%s:%d' % (files[ofi][0], files[ofi][1][oi][1])
                        break
                listing.append('%s:%d-%d (%d lines)  also at %s' % (name, a, b, b - a + 1, where))

    for line in listing:
        print(line)
    all_total = sum(total_lines.values())
    all_copied = sum(copied_lines.values())
    for top in sorted(total_lines):
        print('%-8s %6d of %6d code lines in copied runs of %d tokens or more (%.1f%%)' %
              (top, copied_lines[top], total_lines[top], n, 100.0 * copied_lines[top] / max(1, total_lines[top])))
    print('%-8s %6d of %6d code lines (%.1f%%)' % ('all', all_copied, all_total, 100.0 * all_copied / max(1, all_total)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
