// The reading of a number as the text around it decides, for the automatic reading and the
// labels of the natural voice alike.
#pragma once

#include <string>
#include <string_view>

namespace yomi6 {

// reading: a number's reading as ReadNumber gives it (half-width katakana, code page 932);
// before and after: the UTF-8 text before and after the number. 1日 is a date, ﾂｲﾀﾁ, after a
// month and where it heads a line as a diary's date does, else a day's length, ｲﾁﾆﾁ (丸一日,
// １日の始まり); 百 and 千 after 何 are voiced as after ん (何百 ﾅﾝﾋﾞｬｸ, 何千 ﾅﾝｾﾞﾝ).
std::string NumberInContext(std::string_view before, std::string_view after,
                            std::string_view reading);

} // namespace yomi6
