#include "reading/number_context.h"

#include <utility>

namespace yomi6 {

namespace {

// 1日 is a date, ﾂｲﾀﾁ, after a month (8月1日, 毎月 1日) and where it heads a line as a diary's
// date does, with a blank, a bracket or the line's end after it (1日 晴れ, 1日（月）); elsewhere
// it is a day's length, ﾆﾁ (１日の始まり, 丸一日, 一日や一年). before is the text before it,
// after the text after it.
std::string_view DayOrDate(std::string_view before, std::string_view after,
                           std::string_view reading) {
    constexpr std::string_view kFirstOfMonth = "\xC2\xB2\xC0\xC1"; // ﾂｲﾀﾁ
    constexpr std::string_view kOneDay = "\xB2\xC1\xC6\xC1";       // ｲﾁﾆﾁ
    if (reading != kFirstOfMonth) {
        return reading;
    }
    while (before.ends_with(' ') || before.ends_with("\u3000")) {
        before.remove_suffix(before.ends_with(' ') ? 1 : std::string_view("\u3000").size());
    }
    const bool lineHead = before.empty() || before.ends_with('\n') || before.ends_with('\r');
    bool dateAfter = after.empty();
    for (const std::string_view mark : {" ", "\u3000", "\n", "\r", "(", "\uFF08", "[", "\uFF3B"}) {
        dateAfter = dateAfter || after.starts_with(mark);
    }
    return (lineHead && dateAfter) || before.ends_with("月") ? reading : kOneDay;
}

} // namespace

std::string NumberInContext(std::string_view before, std::string_view after,
                            std::string_view reading) {
    constexpr std::string_view kHundred = "\xCB\xAC\xB8"; // ﾋｬｸ
    constexpr std::string_view kThousand = "\xBE\xDD";    // ｾﾝ
    constexpr std::string_view kVoiced = "\xDE";          // ﾞ
    std::string out(DayOrDate(before, after, reading));
    if (before.ends_with("何") && (out.starts_with(kHundred) || out.starts_with(kThousand))) {
        // ﾋ ﾋﾞ, ｾ ｾﾞ: the mark after the first kana (one byte).
        std::string voiced(out, 0, 1);
        voiced.append(kVoiced).append(out, 1);
        out = std::move(voiced);
    }
    return out;
}

} // namespace yomi6
