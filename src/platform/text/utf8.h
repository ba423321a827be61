// The platform's one UTF-8 encoder: the game's wide strings (UTF-32 wchar_t) to
// the UTF-8 that SDL and Cairo take.
#pragma once

#include <cstddef>
#include <string>

// `length` characters of `text`; anything that is not a character becomes U+FFFD.
std::string WideToUtf8(const wchar_t* text, size_t length);
// A null-terminated string (null gives the empty string).
std::string WideToUtf8(const wchar_t* text);
