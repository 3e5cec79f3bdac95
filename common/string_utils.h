// Small string helpers that every subsystem uses.
#pragma once

#include <string>

// Virtual-key codes of the numeric keypad (the digit row is '0'..'9').
constexpr unsigned VK_NUMPAD0 = 0x60;
constexpr unsigned VK_NUMPAD9 = 0x69;

// Percent-encodes every byte but 0-9, a-z, A-Z, '/' and '.', upper-case hex.
std::string UrlEncode(const std::string& bytes);

// Cuts at the first '='; false (outputs unchanged) when there is none.
bool SplitKeyValue(const char* text, std::string& key, std::string& value);

// Removes leading and trailing blanks (U+0020 only) in place; returns a copy.
std::string TrimString(std::string& text);
std::wstring TrimWideString(std::wstring text);

// Replaces every match, going on after the inserted text; an empty pattern does nothing.
void ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement);

// The digit keys of the main keyboard (48-57) and of the keypad (96-105).
bool IsDigitKey(unsigned virtualKey);
