#!/usr/bin/env python3
"""Checks the text a reader of the built manual pages sees.

Usage: check-man-text.py MESSAGES_H PAGE... [--catalogs PROGRAM PO...]

Each PAGE (a built page such as build/man/bcdpack.1) belongs to the program
named by its file name. Every page is rendered with mandoc and with groff, as
a terminal shows it, and each rendering must
  - show every message of the message table whose `// page:` line names the
    program, in the table's words (%s and %d match whatever the page names
    there, such as [path]);
  - hold no mdoc markup (macro names, escapes) and no stray quote marks.
The table itself must give every constant its `// page:` line and a readable
text equal to its bytes; a program named there must have its page checked.

A PROGRAM given with --catalogs speaks the languages of its message catalogs
(po/LANG.po): its page in man/ is held against the English catalog, and a
page in man/LANG/ against that language's.
"""
import re
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from message_table import read_table  # noqa: E402
from po_catalog import read_catalogs  # noqa: E402

# Two-letter mdoc macros that are no English word: seen in the text, they
# leaked out of a line the formatter did not take for a macro.
MACROS = ('Ar Bc Bd Bl Bo Bq Cm Dq Dv Ed El Em Er Ev Fl Fn Ft Ic Li Nd Nm Ns Op Pa Pq Ql Sh Sq '
          'Ss Sy Va Xr').split()
MARKUP = re.compile(r'(?<![\w.])(?:' + '|'.join(MACROS) + r')(?!\w)|\\(?:&|e\b|\(..|f[BIRP])')


def strip_overstrike(text):
    text = re.sub(r'\x1b\[[0-9;]*m', '', text)
    while True:
        stripped = re.sub(r'[^\x08\n]\x08', '', text)
        if stripped == text:
            return text
        text = stripped


def render(page):
    commands = {
        'mandoc': ['mandoc', '-Tutf8', page],
        'groff': ['groff', '-k', '-Tutf8', '-mandoc', '-P-cbou', page],
    }
    for renderer, command in commands.items():
        done = subprocess.run(command, capture_output=True, check=True)
        yield renderer, strip_overstrike(done.stdout.decode('utf-8'))


def message_pattern(text):
    pattern = ''
    for piece in re.split(r'(%[sd]|\s+)', text.strip()):
        if piece in ('%s', '%d'):
            pattern += r'[^\[\]]+?'
        elif piece.isspace():
            pattern += r'\s+'
        elif piece:
            pattern += re.escape(piece)
    return re.compile(pattern)


def quote_problems(text):
    """Quote marks that do not pair up: ‘’ and “” alternate, never nest."""
    problems = []
    # An apostrophe inside a word (groff shows "game's" with ’) is no quote.
    text = re.sub(r"(?<=\w)[’'](?=\w)", '', text)
    for opening, closing in (('‘', '’'), ('“', '”')):
        inside = False
        for m in re.finditer(f'[{opening}{closing}]', text):
            if (m.group(0) == opening) == inside:
                context = ' '.join(text[max(0, m.start() - 40):m.end() + 20].split())
                problems.append(f'stray {m.group(0)} in "{context}"')
                inside = m.group(0) == opening
                continue
            inside = not inside
    return problems


def page_language(page, catalogs):
    folder = Path(page).parent.name
    return folder if folder in catalogs else 'en'


def check_page(page, table, problems, catalogs=None):
    program = Path(page).name.split('.')[0]
    messages = [(name, text) for name, text, programs in table if program in programs]
    if catalogs and program in catalogs['programs']:
        language = page_language(page, catalogs['texts'])
        texts = catalogs['texts'][language]
        messages = [(name, texts[name][1] or catalogs['texts']['en'][name][1])
                    for name, _ in messages if name in texts]
    for renderer, text in render(page):
        where = f'{page} ({renderer})'
        for name, message in messages:
            if not message_pattern(message).search(text):
                problems.append(f'{where}: {name} "{message.strip()}" is not shown')
        for m in MARKUP.finditer(text):
            context = ' '.join(text[max(0, m.start() - 30):m.end() + 30].split())
            problems.append(f'{where}: markup "{m.group(0)}" in "{context}"')
        problems.extend(f'{where}: {p}' for p in quote_problems(text))
    return program


def main():
    args = sys.argv[1:]
    catalogs = None
    if '--catalogs' in args:
        at = args.index('--catalogs')
        program, po_files = args[at + 1], args[at + 2:]
        args = args[:at]
        catalogs = {'programs': {program}, 'texts': read_catalogs(po_files)}
    if len(args) < 2:
        sys.exit(__doc__)
    problems = []
    table = read_table(args[0], problems)
    checked = {check_page(page, table, problems, catalogs) for page in args[1:]}
    named = {program for _, _, programs in table for program in programs}
    for program in sorted(named - checked):
        problems.append(f'{args[0]}: messages of {program}, whose page is not checked')
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        sys.exit(1)
    print(f'{len(checked)} pages show their {sum(bool(p) for _, _, p in table)} messages, '
          'no markup, paired quotes')


if __name__ == '__main__':
    main()
