// Answers the programs read into memory stop at a cap, far above any real
// answer: a broken or hostile server cannot make them buffer without bound.
// Downloads that stream to a file are not capped.
//
// A write callback appends each piece with AppendAnswerPiece; past the cap it
// keeps kMaxAnswerBytes + 1 bytes and stops the transfer, so the body that
// reaches a reader is over the cap and every reader refuses it as it refuses
// any malformed answer.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr size_t kMaxAnswerBytes = size_t{4} << 20;
// The most the debug output shows of one answer.
inline constexpr size_t kAnswerExcerptBytes = size_t{4} << 10;

// False (the callback then returns 0) when the piece would take the text past
// the cap; the text is then cut to kMaxAnswerBytes + 1 bytes.
bool AppendAnswerPiece(std::string& text, const char* data, size_t size);

bool AnswerOverCap(std::string_view text);

// True when the transfer ended because its answer reached the cap: the answer
// itself arrived, and it is the reader's to refuse.
bool TransferStoppedAtCap(CURLcode code, std::string_view text);

// An answer for the debug output: whole up to kAnswerExcerptBytes, else its
// first bytes (cut at a UTF-8 character boundary) and its full size.
std::string AnswerExcerpt(std::string_view text);
