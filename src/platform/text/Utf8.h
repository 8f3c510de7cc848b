#pragma once
// UTF-8 decoding for labels. Malformed bytes decode to U+FFFD one byte at a time, so a
// bad string still lays out (with visible replacement marks) instead of stopping.
#include <cstddef>
#include <string>
#include <string_view>

namespace ss {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point at text[i] and advances i past it.
char32_t DecodeUtf8(std::string_view text, std::size_t& i);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace ss
