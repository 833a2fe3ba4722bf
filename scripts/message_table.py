"""The message table of src/common/messages.h as the scripts read it.

Each constant holds a message's Shift_JIS bytes; the two comment lines above
it name the programs whose pages list it and give its readable text.
"""
import re
from pathlib import Path

CONSTANT = re.compile(r'inline constexpr std::string_view (k\w+) =(.*)')
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
SIMPLE_ESCAPES = {'n': b'\n', 't': b'\t', 'r': b'\r', '\\': b'\\', '"': b'"', "'": b"'"}
def c_string_bytes(body):
    """The bytes of a run of C string literals (their text between quotes)."""
    out = bytearray()
    for literal in LITERAL.findall(body):
        i = 0
        while i < len(literal):
            c = literal[i]
            if c != '\\':
                out += c.encode('utf-8')
                i += 1
                continue
            e = literal[i + 1]
            if e == 'x':  # a hex escape takes every hex digit after it
                m = re.match(r'[0-9A-Fa-f]+', literal[i + 2:])
                out.append(int(m.group(0), 16) & 0xFF)
                i += 2 + len(m.group(0))
            elif e in SIMPLE_ESCAPES:
                out += SIMPLE_ESCAPES[e]
                i += 2
            else:
                raise ValueError(f'escape \\{e} not understood')
    return bytes(out)


def readable(comment):
    m = re.fullmatch(r'// "(.*)"', comment.strip())
    if not m:
        return None
    return m.group(1).replace('\\n', '\n').replace('\\t', '\t').replace('\\\\', '\\')


def read_table(path, problems):
    """[(name, text, programs)] from the message table."""
    lines = Path(path).read_text(encoding='utf-8').split('\n')
    table = []
    for i, line in enumerate(lines):
        m = CONSTANT.match(line)
        if not m:
            continue
        name, body = m.group(1), m.group(2)
        j = i
        while not body.rstrip().endswith(';'):
            j += 1
            body += lines[j]
        text_line = lines[i - 1] if i >= 1 else ''
        page_line = lines[i - 2] if i >= 2 else ''
        shown = readable(text_line)
        page = re.fullmatch(r'// page: (.+)', page_line.strip())
        if shown is None or page is None:
            problems.append(f'{path}: {name} lacks its "// page:" line and its readable text '
                            'right above it')
            continue
        raw = c_string_bytes(body)
        text = None
        for encoding in ('cp932', 'utf-8'):
            try:
                if raw.decode(encoding) == shown:
                    text = shown
                    break
            except UnicodeDecodeError:
                pass
        if text is None:
            problems.append(f'{path}: the readable text of {name} is not its bytes')
            continue
        programs = [] if page.group(1).strip() == '-' else page.group(1).split()
        table.append((name, text, programs))
    return table


