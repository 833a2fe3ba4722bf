"""bcdtool's message catalogs: one gettext PO file per language in po/.

An entry is keyed by its msgctxt: the name of a constant of
src/common/messages.h, or a name of bcdtool's own (help.*, label.*, cli.*,
tool.*). Its msgid is the English text, its msgstr the text in the file's
language; an empty msgstr falls back to English, as gettext does.
"""
import re
from pathlib import Path

PLACEHOLDER = re.compile(r'%[sd]')
ESCAPES = {'n': '\n', 't': '\t', 'r': '\r', '\\': '\\', '"': '"'}
# Every catalog bcdtool ships must hold every message: the others may leave
# entries to English.
REQUIRED = ('en', 'ja')


class CatalogError(Exception):
    pass


def unquote(line, where):
    m = re.fullmatch(r'"((?:[^"\\]|\\.)*)"', line.strip())
    if not m:
        raise CatalogError(f'{where}: a quoted string was expected')
    text, i, out = m.group(1), 0, []
    while i < len(text):
        if text[i] == '\\':
            e = text[i + 1]
            if e not in ESCAPES:
                raise CatalogError(f'{where}: escape \\{e} not understood')
            out.append(ESCAPES[e])
            i += 2
        else:
            out.append(text[i])
            i += 1
    return ''.join(out)


def read_po(path):
    """(language, {key: (msgid, msgstr)}) of one PO file."""
    entries, language = {}, Path(path).stem
    fields, field = {}, None

    def finish(where):
        if not fields:
            return
        if 'msgctxt' not in fields:
            if fields.get('msgid', '') != '':
                raise CatalogError(f'{where}: an entry without msgctxt (its key)')
        else:
            key = fields['msgctxt']
            if key in entries:
                raise CatalogError(f'{where}: {key} given twice')
            entries[key] = (fields.get('msgid', ''), fields.get('msgstr', ''))
        fields.clear()

    lines = Path(path).read_text(encoding='utf-8').split('\n')
    for number, line in enumerate(lines, 1):
        where = f'{path}:{number}'
        stripped = line.strip()
        if not stripped:
            finish(where)
            field = None
        elif stripped.startswith('#'):
            continue
        elif stripped.startswith('"'):
            if field is None:
                raise CatalogError(f'{where}: a string outside an entry')
            fields[field] += unquote(stripped, where)
        else:
            m = re.fullmatch(r'(msgctxt|msgid|msgstr)\s+(".*")', stripped)
            if not m:
                raise CatalogError(f'{where}: not understood: {stripped}')
            field = m.group(1)
            if field == 'msgctxt' and 'msgid' in fields:
                finish(where)
            fields[field] = unquote(m.group(2), where)
    finish(f'{path}:end')
    return language, entries


def placeholders(text):
    return PLACEHOLDER.findall(text)


def read_catalogs(paths):
    """{language: {key: (msgid, msgstr)}}, English first."""
    catalogs = {}
    for path in paths:
        language, entries = read_po(path)
        if language in catalogs:
            raise CatalogError(f'{path}: a second catalog for {language}')
        catalogs[language] = entries
    if 'en' not in catalogs:
        raise CatalogError('no English catalog (po/en.po): it holds every key')
    return {'en': catalogs.pop('en'), **catalogs}


def problems_of(catalogs, table):
    """What is wrong with the catalogs: (fatal, gaps).

    Fatal problems would make a wrong program (a text with other
    placeholders than its message, a key no message has, a translation of an
    English text since changed); gaps leave a message in Japanese or English
    where a required catalog should have it.
    """
    fatal, gaps = [], []
    messages = {name: text for name, text, programs in table if programs}
    english = catalogs['en']
    for name in messages:
        if name not in english:
            gaps.append(f'po/en.po: no entry for the message {name}')
    for key, (msgid, msgstr) in english.items():
        if key.startswith('k') and key not in messages:
            fatal.append(f'po/en.po: {key} is no message of the table')
        if msgstr and msgstr != msgid:
            fatal.append(f'po/en.po: {key}: msgstr differs from its English msgid')
    for language, entries in catalogs.items():
        where = f'po/{language}.po'
        for key, (msgid, msgstr) in entries.items():
            if key not in english:
                fatal.append(f'{where}: {key} is not in po/en.po')
                continue
            if msgid != english[key][0]:
                fatal.append(f'{where}: {key}: msgid is not the English text of po/en.po '
                             '(translate the new text)')
            source = messages.get(key, english[key][0])
            if msgstr and placeholders(msgstr) != placeholders(source):
                fatal.append(f'{where}: {key}: placeholders {placeholders(msgstr)} where the '
                             f'message has {placeholders(source)}')
            if language == 'ja' and key in messages and msgstr != messages[key]:
                fatal.append(f'{where}: {key}: the Japanese text is not that of messages.h')
        if language in REQUIRED:
            for key in english:
                if key not in entries or not (entries[key][1] or language == 'en'):
                    gaps.append(f'{where}: {key} has no text')
    return fatal, gaps
