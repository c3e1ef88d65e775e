#!/usr/bin/env python3
"""Writes src/core/analysis/kanji_on_readings.cpp, the Sino-Japanese reading of each kanji of
code page 932, which the analysis says for a kanji its dictionary cannot read.

The readings come from the Unicode Character Database's Unihan_Readings.txt (field kJapaneseOn,
romanized, the commonest reading first), as Debian's unicode-data package installs it
(/usr/share/unicode/Unihan_Readings.txt.bz2). A reading is written as the dictionary writes a
pronunciation: in katakana, a long vowel as ー (SHOU ショー, CHUU チュー, TEI テー). Readings in
the historical spelling (KAU, KUWAN, JIYU) are passed over for the first modern one; a kanji with
none is left out.

Usage: tools/gen_kanji_readings.py [--check] [UNIHAN_READINGS]
       (--check: fail if the committed file differs)
"""
import bz2
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUTPUT = ROOT / "src" / "core" / "analysis" / "kanji_on_readings.cpp"
UNIHAN = pathlib.Path("/usr/share/unicode/Unihan_Readings.txt.bz2")
PER_LINE = 4  # kanji on each line of the table, named together in its comment
# The last kana of a verb's or an adjective's plain form.
INFLECTING_ENDS = ("ウ", "ク", "グ", "ス", "ツ", "ヌ", "ブ", "ム", "ル", "イ")

# Romanized morae, longest first when matched.
MORAE = {
    "A": "ア", "I": "イ", "U": "ウ", "E": "エ", "O": "オ",
    "KA": "カ", "KI": "キ", "KU": "ク", "KE": "ケ", "KO": "コ",
    "GA": "ガ", "GI": "ギ", "GU": "グ", "GE": "ゲ", "GO": "ゴ",
    "SA": "サ", "SHI": "シ", "SU": "ス", "SE": "セ", "SO": "ソ",
    "ZA": "ザ", "JI": "ジ", "ZU": "ズ", "ZE": "ゼ", "ZO": "ゾ",
    "TA": "タ", "CHI": "チ", "TSU": "ツ", "TE": "テ", "TO": "ト",
    "DA": "ダ", "DE": "デ", "DO": "ド",
    "NA": "ナ", "NI": "ニ", "NU": "ヌ", "NE": "ネ", "NO": "ノ",
    "HA": "ハ", "HI": "ヒ", "FU": "フ", "HE": "ヘ", "HO": "ホ",
    "BA": "バ", "BI": "ビ", "BU": "ブ", "BE": "ベ", "BO": "ボ",
    "PA": "パ", "PI": "ピ", "PU": "プ", "PE": "ペ", "PO": "ポ",
    "MA": "マ", "MI": "ミ", "MU": "ム", "ME": "メ", "MO": "モ",
    "YA": "ヤ", "YU": "ユ", "YO": "ヨ",
    "RA": "ラ", "RI": "リ", "RU": "ル", "RE": "レ", "RO": "ロ",
    "WA": "ワ", "N": "ン",
    "KYA": "キャ", "KYU": "キュ", "KYO": "キョ", "GYA": "ギャ", "GYU": "ギュ", "GYO": "ギョ",
    "SHA": "シャ", "SHU": "シュ", "SHO": "ショ", "JA": "ジャ", "JU": "ジュ", "JO": "ジョ",
    "CHA": "チャ", "CHU": "チュ", "CHO": "チョ", "NYA": "ニャ", "NYU": "ニュ", "NYO": "ニョ",
    "HYA": "ヒャ", "HYU": "ヒュ", "HYO": "ヒョ", "BYA": "ビャ", "BYU": "ビュ", "BYO": "ビョ",
    "PYA": "ピャ", "PYU": "ピュ", "PYO": "ピョ", "MYA": "ミャ", "MYU": "ミュ", "MYO": "ミョ",
    "RYA": "リャ", "RYU": "リュ", "RYO": "リョ",
}
# Spellings of the historical kana (カウ for コウ, クヮン for カン, ジユ for ジュ).
HISTORICAL = re.compile(r"AU|EU|IU|[AEIOU]HU|(?<![SC])HU$|KUW|GUW|[IU]Y[AOU]|CHY|AE$|OO$|II$")


def to_kana(romaji):
    out = []
    i = 0
    while i < len(romaji):
        for n in (3, 2, 1):
            piece = romaji[i:i + n]
            if piece in MORAE and not (piece == "N" and romaji[i + 1:i + 2] in tuple("AIUEOY")):
                out.append(MORAE[piece])
                i += n
                break
        else:
            return None
    return out


def pronunciation(romaji):
    """The reading as the dictionary's pronunciation field writes it, or None."""
    if HISTORICAL.search(romaji):
        return None
    morae = to_kana(romaji)
    if not morae:
        return None
    spoken = [morae[0]]
    for prev, mora in zip(morae, morae[1:]):
        vowel = vowel_of(prev)
        if (mora == "ウ" and vowel in "オウ") or (mora == "イ" and vowel == "エ"):
            spoken.append("ー")
        else:
            spoken.append(mora)
    return "".join(spoken)


def vowel_of(kana):
    last = kana[-1]
    for vowel, row in (("ア", "アカガサザタダナハバパマヤャラワ"), ("イ", "イキギシジチニヒビピミリ"),
                       ("ウ", "ウクグスズツヌフブプムユュル"), ("エ", "エケゲセゼテデネヘベペメレ"),
                       ("オ", "オコゴソゾトドノホボポモヨョロ")):
        if last in row:
            return vowel
    return ""


def cp932_kanji():
    chars = set()
    for lead in list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD)):
        for trail in range(0x40, 0xFD):
            try:
                ch = bytes((lead, trail)).decode("cp932")
            except UnicodeDecodeError:
                continue
            if len(ch) == 1 and (0x4E00 <= ord(ch) <= 0x9FFF or 0xF900 <= ord(ch) <= 0xFAFF):
                chars.add(ord(ch))
    return chars


def inflecting(romaji):
    """A native reading (kJapaneseKun) as kana when it is a verb's or an adjective's plain form
    (OOU オオウ, KORAERU コラエル, TAKAI タカイ) of two morae or more, else None."""
    if HISTORICAL.search(romaji):
        return None
    morae = to_kana(romaji)
    if not morae or len(morae) < 2 or morae[-1] not in INFLECTING_ENDS:
        return None
    return "".join(morae)


def table_rows(readings):
    """The rows of a table of readings, PER_LINE kanji to a line."""
    codes = sorted(readings)
    rows = []
    for at in range(0, len(codes), PER_LINE):
        row = codes[at:at + PER_LINE]
        entries = " ".join(f'{{0x{code:04X}, "{readings[code]}"}},' for code in row)
        rows.append(f"    {entries} // {''.join(chr(code) for code in row)}")
    return rows


def generate(unihan_path):
    wanted = cp932_kanji()
    readings = {}
    native = {}
    with bz2.open(unihan_path, "rt", encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 3 or parts[1] not in ("kJapaneseOn", "kJapaneseKun"):
                continue
            code = int(parts[0][2:], 16)
            if code not in wanted:
                continue
            if parts[1] == "kJapaneseKun":
                kana = [k for k in (inflecting(r) for r in parts[2].split()) if k]
                if kana:
                    native[code] = " ".join(dict.fromkeys(kana))
                continue
            for romaji in parts[2].split():
                kana = pronunciation(romaji)
                if kana:
                    readings[code] = kana
                    break
    lines = [
        "// The Sino-Japanese reading of each kanji of code page 932. Generated by",
        "// tools/gen_kanji_readings.py; do not edit.",
        f"// {len(readings)} kanji, from the kJapaneseOn field of the Unicode Character Database",
        f"// (Unihan_Readings.txt, Unicode 15.0.0), and the native readings of {len(native)} from its",
        "// kJapaneseKun field. Copyright 2022 Unicode, Inc.; distributed under",
        "// the Unicode License (https://www.unicode.org/license.txt).",
        '#include "analysis/kanji_on_readings.h"',
        "",
        "#include <algorithm>",
        "#include <span>",
        "",
        "namespace yomi6 {",
        "",
        "namespace {",
        "",
        "struct KanjiReading {",
        "    char32_t kanji;",
        "    const char* reading;",
        "};",
        "",
        "// clang-format off",
        "constexpr KanjiReading kReadings[] = {",
    ]
    lines += table_rows(readings)
    lines += [
        "};",
        "",
        "// The native readings of each that are a verb's or an adjective's plain form, separated",
        "// by one blank (kJapaneseKun).",
        "constexpr KanjiReading kInflecting[] = {",
    ]
    lines += table_rows(native)
    lines += [
        "};",
        "// clang-format on",
        "",
        "std::string_view Find(std::span<const KanjiReading> table, char32_t kanji) {",
        "    const auto* it =",
        "        std::lower_bound(table.data(), table.data() + table.size(), kanji,",
        "                         [](const KanjiReading& r, char32_t k) { return r.kanji < k; });",
        "    return it != table.data() + table.size() && it->kanji == kanji ? it->reading",
        "                                                                   : std::string_view();",
        "}",
        "",
        "} // namespace",
        "",
        "std::string_view OnReadingOf(char32_t kanji) {",
        "    return Find(kReadings, kanji);",
        "}",
        "",
        "std::string_view InflectingReadingsOf(char32_t kanji) {",
        "    return Find(kInflecting, kanji);",
        "}",
        "",
        "} // namespace yomi6",
        "",
    ]
    return "\n".join(lines)


def main(argv):
    check = "--check" in argv
    paths = [a for a in argv if a != "--check"]
    text = generate(pathlib.Path(paths[0]) if paths else UNIHAN)
    if check:
        if OUTPUT.read_text(encoding="utf-8") != text:
            print(f"{OUTPUT} differs from what {sys.argv[0]} writes", file=sys.stderr)
            return 1
        return 0
    OUTPUT.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
