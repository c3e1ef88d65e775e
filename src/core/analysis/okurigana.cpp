#include "analysis/okurigana.h"

#include "text/char_classes.h"
#include "text/utf8_codec.h"

namespace yomi6 {

namespace {

// The kana a verb's or an adjective's last kana becomes before what follows it, in hiragana
// (書か 書き 書く 書け 書こ 書い).
struct Ending {
    char32_t last; // katakana
    std::u32string_view goesOn;
};

constexpr Ending kEndings[] = {
    {U'ウ', U"わいうえおっ"}, {U'ク', U"かきくけこい"}, {U'グ', U"がぎぐげごい"},
    {U'ス', U"さしすせそ"},   {U'ツ', U"たちつてとっ"}, {U'ヌ', U"なにぬねのん"},
    {U'ブ', U"ばびぶべぼん"}, {U'ム', U"まみむめもん"}, {U'ル', U"らりるれろっ"},
    {U'イ', U"いかくけさ"}, // an adjective: 高い 高かった 高く 高ければ 高さ
};

constexpr char32_t kKatakanaToHiragana = 0x60;

std::u32string CodePoints(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char c = FirstUtf8Char(utf8.substr(i));
        if (c.length == 0) {
            break;
        }
        out.push_back(c.codePoint);
        i += c.length;
    }
    return out;
}

// Whether the kana before a reading's last ル is of the e or i row, as an ichidan verb's stem
// ends (コラエル, オチル): its ending may be followed by any form (怺えて, 怺えない).
bool EndsLikeIchidan(char32_t beforeRu) {
    constexpr std::u32string_view kEorI = U"エケゲセゼテデネヘベペメレイキギシジチニヒビピミリ";
    return kEorI.find(beforeRu) != std::u32string_view::npos;
}

// The stem of one reading (katakana code points) before after, or empty.
std::u32string StemOf(const std::u32string& reading, const std::u32string& after) {
    const char32_t last = reading.back();
    const Ending* ending = nullptr;
    for (const Ending& e : kEndings) {
        if (e.last == last) {
            ending = &e;
        }
    }
    if (ending == nullptr) {
        return {};
    }
    // The longest rest of the reading that after spells out, the kanji keeping one kana or more.
    for (std::size_t stem = 1; stem < reading.size(); ++stem) {
        const std::size_t rest = reading.size() - 1 - stem; // kana between stem and the last
        if (after.size() <= rest) {
            continue;
        }
        bool spelled = true;
        for (std::size_t k = 0; k < rest && spelled; ++k) {
            spelled = after[k] + kKatakanaToHiragana == reading[stem + k];
        }
        if (!spelled) {
            continue;
        }
        const char32_t next = after[rest];
        const bool goesOn = ending->goesOn.find(next) != std::u32string_view::npos ||
                            (last == U'ル' && rest > 0 &&
                             EndsLikeIchidan(reading[stem + rest - 1]) && IsHiragana(next));
        if (goesOn) {
            return reading.substr(0, stem);
        }
    }
    return {};
}

} // namespace

std::string StemBeforeOkurigana(std::string_view readings, std::string_view after) {
    const std::u32string following = CodePoints(after.substr(0, 8 * 3));
    while (!readings.empty()) {
        const std::size_t blank = readings.find(' ');
        const std::u32string reading = CodePoints(readings.substr(0, blank));
        readings =
            blank == std::string_view::npos ? std::string_view() : readings.substr(blank + 1);
        if (reading.size() < 2) {
            continue;
        }
        const std::u32string stem = StemOf(reading, following);
        if (!stem.empty()) {
            std::string out;
            for (const char32_t c : stem) {
                AppendUtf8(out, c);
            }
            return out;
        }
    }
    return {};
}

} // namespace yomi6
