#!/usr/bin/env python3
"""Fails when a relative link or picture of README.md or docs/*.md leads nowhere: the file it names must be
in the checkout, and a "#section" must be a heading of that file (as the repository's web page makes its
anchors: lower case, punctuation dropped, spaces as hyphens). Links to web addresses are not followed.

  scripts/check_doc_links.py
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
FENCE = re.compile(r"^\s*(```|~~~)")


def prose(text):
    """The text outside code blocks and code spans, where a link is a link."""
    lines, inside = [], False
    for line in text.splitlines():
        if FENCE.match(line):
            inside = not inside
            continue
        if not inside:
            lines.append(re.sub(r"`[^`]*`", "", line))
    return lines


def anchors(path):
    found = set()
    seen = {}
    for line in prose(path.read_text()):
        heading = re.match(r"^#{1,6}\s+(.*?)\s*#*\s*$", line)
        if not heading:
            continue
        slug = re.sub(r"[^\w\- ]", "", heading.group(1).lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        found.add(slug if count == 0 else "%s-%d" % (slug, count))
    return found


def main():
    docs = [ROOT / "README.md"] + sorted((ROOT / "docs").glob("*.md"))
    problems = []
    links = 0
    for doc in docs:
        for number, line in enumerate(prose(doc.read_text()), 1):
            for target in LINK.findall(line):
                if re.match(r"^[a-z][a-z0-9+.-]*:", target):
                    continue
                links += 1
                path_part, _, anchor = target.partition("#")
                path = (doc.parent / path_part).resolve() if path_part else doc
                where = "%s: %s" % (doc.relative_to(ROOT), target)
                if not path.exists():
                    problems.append("%s: no such file" % where)
                elif ROOT not in path.parents and path != ROOT:
                    problems.append("%s: outside the checkout" % where)
                elif anchor and (path.suffix != ".md" or anchor not in anchors(path)):
                    problems.append("%s: no such section" % where)
    for problem in problems:
        print(problem)
    print("%d relative links in %d files, %d lead nowhere" % (links, len(docs), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
