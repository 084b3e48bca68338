#!/usr/bin/python3
"""Checks the manuals' links: every relative link and image of README.md, CHANGELOG.md,
docs/*.md and each README.md of the tree names a file of the tree, every #anchor a
heading of the page it points into, and every path in backquotes that names a manual
(`docs/x.md`, `../y/README.md`) a file that is there. Nothing may point outside the
tree. Prints one line per broken link, FILE:LINE: what; exit status 1 when there is one.

    check_links.py [--root DIR]
"""
import argparse
import os
import re
import sys

LINK = re.compile(r'!?\[[^\]]*\]\(\s*<?([^)\s>]+)>?(?:\s+"[^"]*")?\s*\)')
CODE_SPAN = re.compile(r'(`+)(.+?)\1')
FENCE = re.compile(r'^\s*(```|~~~)')
HEADING = re.compile(r'^(#{1,6})\s+(.*?)\s*#*\s*$')
HTML_ANCHOR = re.compile(r'<a\s+(?:id|name)="([^"]+)"')
SCHEME = re.compile(r'^[a-zA-Z][a-zA-Z0-9+.-]*:')
# A path in backquotes that names a manual: a .md file with a folder in it.
MANUAL_PATH = re.compile(r'^[\w.-]+(?:/[\w.-]+)+\.md$')


def manuals(root):
    """The pages checked: the top-level pages, docs/, and every README.md of the tree."""
    pages = [os.path.join(root, n) for n in ('README.md', 'CHANGELOG.md')]
    docs = os.path.join(root, 'docs')
    if os.path.isdir(docs):
        pages += [os.path.join(docs, n) for n in sorted(os.listdir(docs)) if n.endswith('.md')]
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith(('.', 'build')))
        if folder != root and 'README.md' in files:
            pages.append(os.path.join(folder, 'README.md'))
    return [p for p in pages if os.path.isfile(p)]


def slug(heading):
    """The anchor a heading gets, as the common markdown renderers make it."""
    text = CODE_SPAN.sub(lambda m: m.group(2), heading).strip().lower()
    text = re.sub(r'[^\w\- ]', '', text)
    return text.replace(' ', '-')


def prose_lines(path):
    """(line number, text) of each line outside fenced code blocks."""
    with open(path, encoding='utf-8') as f:
        fenced = False
        for number, line in enumerate(f, 1):
            if FENCE.match(line):
                fenced = not fenced
                continue
            if not fenced:
                yield number, line.rstrip('\n')


_anchors = {}


def anchors(path):
    if path not in _anchors:
        seen = {}
        found = set()
        for _, line in prose_lines(path):
            found.update(HTML_ANCHOR.findall(line))
            m = HEADING.match(line)
            if not m:
                continue
            base = slug(m.group(2))
            n = seen.get(base, 0)
            seen[base] = n + 1
            found.add(base if n == 0 else '%s-%d' % (base, n))
        _anchors[path] = found
    return _anchors[path]


def inside(root, path):
    return os.path.commonpath([root, path]) == root


def check_target(root, page, target):
    """What is wrong with a link from page to target, or None."""
    if SCHEME.match(target):
        return None
    path, _, anchor = target.partition('#')
    here = os.path.dirname(page)
    dest = os.path.realpath(os.path.join(here, path)) if path else page
    if not inside(root, dest):
        return 'points outside the tree: %s' % target
    if not os.path.exists(dest):
        return 'no such file: %s' % target
    if anchor:
        if not dest.endswith('.md') or os.path.isdir(dest):
            return 'an anchor into a page that is no manual: %s' % target
        if anchor not in anchors(dest):
            return 'no heading "#%s" in %s' % (anchor, os.path.relpath(dest, root))
    return None


def check_page(root, page):
    problems = []
    for number, line in prose_lines(page):
        spans = [m.group(2).strip() for m in CODE_SPAN.finditer(line)]
        for target in LINK.findall(CODE_SPAN.sub('x', line)):
            problem = check_target(root, page, target)
            if problem:
                problems.append((number, problem))
        for span in spans:
            if not MANUAL_PATH.match(span):
                continue
            # Written from the tree's top (docs/cadhost.md) or from the page's folder.
            if span.startswith('../'):
                candidates = [os.path.join(os.path.dirname(page), span)]
            else:
                candidates = [os.path.join(root, span), os.path.join(os.path.dirname(page), span)]
            candidates = [os.path.realpath(c) for c in candidates]
            if not any(inside(root, c) for c in candidates):
                problems.append((number, 'points outside the tree: %s' % span))
            elif span.split('/')[0] in TOP_LEVEL or span.startswith('../'):
                if not any(inside(root, c) and os.path.isfile(c) for c in candidates):
                    problems.append((number, 'no such manual: %s' % span))
    return problems


TOP_LEVEL = set()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--root', default=os.path.join(os.path.dirname(__file__), '..', '..'))
    args = parser.parse_args()
    root = os.path.realpath(args.root)
    # Only a path that starts at a folder of the tree is taken as one of its files;
    # others (P/share/doc/cadhost/x.md of an install) name places elsewhere.
    TOP_LEVEL.update(n for n in os.listdir(root) if os.path.isdir(os.path.join(root, n)))
    failed = 0
    pages = manuals(root)
    for page in pages:
        for number, problem in check_page(root, page):
            print('%s:%d: %s' % (os.path.relpath(page, root), number, problem))
            failed += 1
    if failed:
        print('%d broken link(s)' % failed)
        return 1
    print('%d pages, every link resolves' % len(pages))
    return 0


if __name__ == '__main__':
    sys.exit(main())
