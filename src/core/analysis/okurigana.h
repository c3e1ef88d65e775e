// A kanji's native reading read off the kana written after it (okurigana): 掩う おおう, 怺えて
// こらえて.
#pragma once

#include <string>
#include <string_view>

namespace yomi6 {

// readings: a kanji's native readings that are a verb's or an adjective's plain form (katakana,
// UTF-8, separated by one blank: "コラエル シノブ"); after: the UTF-8 text after the kanji. The
// part of the first reading that the kanji itself says where after goes on as that word's
// okurigana (the rest of the reading, then a form of its ending: オオウ before う or われた is
// オオ, コラエル before えて コラ); empty where none goes on so.
std::string StemBeforeOkurigana(std::string_view readings, std::string_view after);

} // namespace yomi6
