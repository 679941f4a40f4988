#!/usr/bin/env python3
"""Checks the source tree's layering rules; run by CTest.

Usage: check_rules.py SOURCE_ROOT

Rules:
- Only platform/ (and tests, benchmarks, fuzz targets) include system-library headers such as
  <unistd.h>, <dlfcn.h>, <sys/...>, FreeType, fontconfig or expat.
- No file includes another subsystem's internal/ headers.
- platform/ includes no engine header.
- A generated file (*.gen.cpp, *.gen.inc, *.gen.strings) names its generator on its first lines.
- Every header is guarded by #pragma once (the header check compiles only the headers that no
  own .cpp includes first, so a missing guard would go unseen there).
"""
import os
import re
import sys

SYSTEM_ONLY = re.compile(
    r'#\s*include\s*<(unistd\.h|dlfcn\.h|fcntl\.h|dirent\.h|pthread\.h|signal\.h|sys/[^>]+|'
    r'ft2build\.h|freetype/[^>]+|fontconfig/[^>]+|expat\.h)>')
PRAGMA_ONCE = re.compile(r'^\s*#\s*pragma\s+once\b', re.M)
INCLUDE = re.compile(r'#\s*include\s*"([^"]+)"')
SUBSYSTEMS = ('framework', 'graphics', 'mathml', 'layout', 'renderer', 'rules', 'speech',
              'docprogram', 'eqnprogram', 'windowing', 'platform')
EXEMPT_DIRS = ('tests', 'bench', 'fuzz', 'tools')


def main():
    root = sys.argv[1]
    problems = []
    for top in SUBSYSTEMS:
        base = os.path.join(root, top)
        for dirpath, _, files in os.walk(base):
            rel_dir = os.path.relpath(dirpath, root)
            parts = rel_dir.split(os.sep)
            exempt = any(p in EXEMPT_DIRS for p in parts)
            for name in files:
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root)
                if name.endswith(('.gen.cpp', '.gen.inc', '.gen.strings')):
                    with open(path, encoding='utf-8', errors='replace') as f:
                        head = ''.join(f.readline() for _ in range(6))
                    if 'tools/' not in head and 'generated' not in head.lower():
                        problems.append(f'{rel}: generated file does not name its generator')
                if not name.endswith(('.h', '.cpp', '.inc')):
                    continue
                with open(path, encoding='utf-8', errors='replace') as f:
                    text = f.read()
                if name.endswith('.h') and not PRAGMA_ONCE.search(text):
                    problems.append(f'{rel}: header without #pragma once')
                if top != 'platform' and not exempt:
                    for m in SYSTEM_ONLY.finditer(text):
                        problems.append(f'{rel}: includes <{m.group(1)}>, which only platform/ may')
                for m in INCLUDE.finditer(text):
                    inc = m.group(1)
                    inc_top = inc.split('/')[0]
                    if top == 'platform' and inc_top in SUBSYSTEMS and inc_top != 'platform':
                        problems.append(f'{rel}: platform/ includes engine header {inc}')
                    if '/internal/' in inc and inc_top != top:
                        problems.append(f'{rel}: includes another subsystem\'s internal header {inc}')
    for p in problems:
        print(p)
    print(f'{len(problems)} problems')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
