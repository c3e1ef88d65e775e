// The readings of a kanji said where the analyzer's dictionary has none for it: a character that
// would otherwise pass in silence.
#pragma once

#include <string_view>

namespace yomi6 {

// The kanji's commonest Sino-Japanese reading as a pronunciation (full-width katakana, UTF-8, a
// long vowel as ー: 抽 チュー, 哨 ショー), or empty for a character that is no kanji of code
// page 932 (the unified block and the compatibility ideographs of its IBM extension, 﨑 晴) or
// has none.
std::string_view OnReadingOf(char32_t kanji);

// The kanji's native readings that are a verb's or an adjective's plain form, in kana (掩
// "オオウ", 怺 "コラエル シノブ タエル"), separated by one blank; empty for a kanji with none.
std::string_view InflectingReadingsOf(char32_t kanji);

} // namespace yomi6
