#!/usr/bin/env python3
"""Compiles bcdtool's message catalogs (po/*.po) into a C++ table.

Usage: compile-catalog.py MESSAGES_H OUT_DIR PO...
       compile-catalog.py --check MESSAGES_H PO...

OUT_DIR receives lang/catalog_table.cpp (every entry's text in every
language) and lang/catalog_keys.h (an index for each of bcdtool's own texts,
so that a key the catalogs lack is a compile error). The build stops on a
catalog that would make a wrong program: placeholders other than the
message's, a key no message has, a translation of a changed English text.
--check also fails where a shipped catalog (English, Japanese) lacks a text.
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from message_table import read_table  # noqa: E402
from po_catalog import CatalogError, problems_of, read_catalogs  # noqa: E402


def c_literal(text):
    """A C++ literal of the UTF-8 bytes of `text`, ASCII kept readable."""
    out = []
    for byte in text.encode('utf-8'):
        c = chr(byte)
        if c == '\n':
            out.append('\\n')
        elif c == '\t':
            out.append('\\t')
        elif c in '"\\':
            out.append('\\' + c)
        elif 0x20 <= byte < 0x7F:
            out.append(c)
        else:
            out.append(f'\\{byte:03o}')  # octal: never more than three digits
    return '"' + ''.join(out) + '"'


def identifier(key):
    return key.replace('.', '_')


def write_if_changed(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    if not path.exists() or path.read_text(encoding='utf-8') != text:
        path.write_text(text, encoding='utf-8')


def generate(catalogs, table, out_dir):
    messages = {name for name, _, programs in table if programs}
    languages = list(catalogs)
    english = catalogs['en']
    keys = list(english)
    rows, ids = [], []
    for index, key in enumerate(keys):
        texts = []
        for language in languages:
            msgstr = catalogs[language].get(key, ('', ''))[1]
            texts.append(c_literal(msgstr or english[key][0]))
        message = f'msg::{key}' if key in messages else '{}'
        rows.append(f'    {{{c_literal(key)}, {message}, {{{", ".join(texts)}}}}},')
        if key not in messages:
            ids.append(f'inline constexpr std::size_t {identifier(key)} = {index};')
    header = ('// Generated from po/*.po by scripts/compile-catalog.py: edit the catalogs.\n'
              '#pragma once\n\n#include <cstddef>\n\nnamespace bcd::lang::key {\n\n' +
              '\n'.join(ids) + '\n\n}  // namespace bcd::lang::key\n')
    source = ('// Generated from po/*.po by scripts/compile-catalog.py: edit the catalogs.\n'
              '#include "common/messages.h"\n#include "lang/catalog_table.h"\n\n'
              'namespace bcd::lang {\nnamespace {\n\n'
              f'constexpr std::size_t kLanguages = {len(languages)};\n'
              'constexpr std::string_view kCodes[kLanguages] = {' +
              ', '.join(c_literal(language) for language in languages) + '};\n\n'
              'struct Row {\n  std::string_view key;\n  std::string_view message;\n'
              '  std::string_view texts[kLanguages];\n};\n\n'
              'constexpr Row kRows[] = {\n' + '\n'.join(rows) + '\n};\n\n'
              '}  // namespace\n\n'
              'std::span<const std::string_view> catalog_languages() {\n  return kCodes;\n}\n\n'
              'std::size_t catalog_size() {\n  return std::size(kRows);\n}\n\n'
              'std::string_view catalog_key(std::size_t entry) {\n  return kRows[entry].key;\n}\n\n'
              'std::string_view catalog_message(std::size_t entry) {\n'
              '  return kRows[entry].message;\n}\n\n'
              'std::string_view catalog_text(std::size_t entry, std::size_t language) {\n'
              '  return kRows[entry].texts[language];\n}\n\n'
              '}  // namespace bcd::lang\n')
    write_if_changed(Path(out_dir) / 'lang' / 'catalog_keys.h', header)
    write_if_changed(Path(out_dir) / 'lang' / 'catalog_table.cpp', source)


def main():
    args = sys.argv[1:]
    check = bool(args) and args[0] == '--check'
    if check:
        args = args[1:]
    if len(args) < (2 if check else 3):
        sys.exit(__doc__)
    table_problems = []
    table = read_table(args[0], table_problems)
    try:
        catalogs = read_catalogs(args[1 if check else 2:])
    except CatalogError as error:
        sys.exit(f'compile-catalog: {error}')
    fatal, gaps = problems_of(catalogs, table)
    problems = table_problems + fatal + (gaps if check else [])
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        sys.exit(1)
    if check:
        print(f'{len(catalogs)} catalogs ({", ".join(catalogs)}) hold every one of '
              f'{len(catalogs["en"])} texts with the placeholders of its message')
        return
    generate(catalogs, table, args[1])


if __name__ == '__main__':
    main()
