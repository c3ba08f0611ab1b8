#!/usr/bin/env python3
"""Writes docs/console-commands.md from the game's own `help` console output, so the list of commands in
the documentation is the list the build has.

  scripts/console_commands.py [EXECUTABLE]            writes docs/console-commands.md
  scripts/console_commands.py --check [EXECUTABLE]    writes nothing; exit 1 when the file differs
  scripts/console_commands.py --check --cheats-allowed EXECUTABLE
                                                      the same for a debug build, whose console also holds
                                                      the developer-only variables: every documented command
                                                      must be there as written, and more may be

EXECUTABLE is the game (build/Kelpmoor, or $KP_BUILD_DIR/Kelpmoor, by default). It is started headless on the
main menu with -ExecCmds=help for two frames, its saved files in a folder of its own that is removed after.
After adding or changing a console command, build the game, run this script and commit the file.
"""
import os
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[1]
OUT = ROOT / "docs" / "console-commands.md"
HEADER = "LogConsoleResponse: Display: Console commands and variables:"
ROW = re.compile(r"^LogConsoleResponse: Display:   (\S+) - (.*)$")
# The console's own line after the list ("help [prefix] - lists the commands; quit, exit - ends the game").
BUILT_IN = re.compile(r"^LogConsoleResponse: Display:   help \[prefix\] - (.*)$")

INTRO = """# Console commands

The developer console's commands and variables, as the game's own `help` lists them: type them into the
terminal the game was started from, give them with `-ExecCmds="A;B"` on the command line (separated by `;`),
or in an input script (`-InputScript=F`). `help Radio.` lists the commands whose names start with `Radio.`.
What the systems behind them do: [systems.md](systems.md).

This file is written by `scripts/console_commands.py` from the build's `help` output; the test
`ConsoleCommandsDocMatchesBuild` fails when a command is added, removed or reworded without running it again.

| command | what it does |
|---|---|
"""


def cell(text):
    """Text as one table cell: the pipe escaped, angle brackets shown as written."""
    return text.replace("\\", "\\\\").replace("|", "\\|").replace("<", "&lt;").replace(">", "&gt;")


def read_help(executable):
    """The (name, help) rows the game's `help` prints, in its order, and the console's own line."""
    with tempfile.TemporaryDirectory(prefix="kp-console-") as saved:
        env = dict(os.environ, KP_SAVED_DIR=saved)
        run = subprocess.run([str(executable), "L_MainMenu", "-headless", "-Frames=2", "-ExecCmds=help"],
                             stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120, env=env,
                             cwd=str(ROOT))
    lines = (run.stdout + run.stderr).splitlines()
    if run.returncode != 0 or HEADER not in lines:
        sys.stderr.write("the game did not print its console commands (exit code %d):\n%s\n"
                         % (run.returncode, "\n".join(lines[-20:])))
        sys.exit(2)
    rows = []
    built_in = None
    for line in lines[lines.index(HEADER) + 1:]:
        last = BUILT_IN.match(line)
        if last:
            built_in = last.group(1)
            break
        row = ROW.match(line)
        if not row:
            # A help text of more than one line goes on in the next log line.
            if rows and line and not line.startswith("Log"):
                rows[-1] = (rows[-1][0], rows[-1][1] + " " + line.strip())
                continue
            break
        rows.append((row.group(1), row.group(2).strip()))
    if built_in is None:
        sys.stderr.write("the help list did not end with the console's own commands\n")
        sys.exit(2)
    return rows, built_in


def render(rows, built_in):
    text = INTRO
    for name, help_text in rows:
        text += "| `%s` | %s |\n" % (name, cell(help_text))
    text += "\nThe console's own, after the list: `help [prefix] - %s`.\n" % built_in.replace("`", "'")
    return text


def documented_rows(text):
    """The (name, cell) rows of a written file, for the debug build's looser check."""
    rows = {}
    for line in text.splitlines():
        row = re.match(r"^\| `([^`]+)` \| (.*) \|$", line)
        if row:
            rows[row.group(1)] = row.group(2)
    return rows


def main(argv):
    check = "--check" in argv
    cheats = "--cheats-allowed" in argv
    args = [a for a in argv if not a.startswith("--")]
    if len(args) > 1 or any(a.startswith("--") and a not in ("--check", "--cheats-allowed") for a in argv):
        print(__doc__)
        return 2
    executable = pathlib.Path(args[0]) if args else ROOT / os.environ.get("KP_BUILD_DIR", "build") / "Kelpmoor"
    rows, built_in = read_help(executable)
    wanted = render(rows, built_in)
    if not check:
        OUT.parent.mkdir(exist_ok=True)
        OUT.write_text(wanted)
        print("wrote %s: %d commands" % (OUT.relative_to(ROOT), len(rows)))
        return 0
    have = OUT.read_text() if OUT.exists() else ""
    if cheats:
        printed = documented_rows(wanted)
        missing = [(name, text) for name, text in documented_rows(have).items() if printed.get(name) != text]
        for name, text in missing:
            print("documented but not printed as written: %s - %s" % (name, text))
        return 1 if missing or not have else 0
    if have == wanted:
        print("%s matches the build's help (%d commands)" % (OUT.relative_to(ROOT), len(rows)))
        return 0
    have_rows, wanted_rows = documented_rows(have), documented_rows(wanted)
    for name in sorted(set(have_rows) | set(wanted_rows), key=str.lower):
        if have_rows.get(name) != wanted_rows.get(name):
            print("%s: documented %r, the build prints %r" % (name, have_rows.get(name), wanted_rows.get(name)))
    print("%s differs from the build's help: run scripts/console_commands.py and commit the file"
          % OUT.relative_to(ROOT))
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
