// The one reader of JSON that comes from outside: server answers of both
// programs and the launch argument. It parses iteratively, so nesting costs
// heap and never stack, and refuses a text over the answer cap, so a hostile
// text costs bounded memory. Nothing else parses outside text.
#pragma once

#include <rapidjson/document.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/answer_cap.h"

inline constexpr size_t kMaxOutsideJsonBytes = kMaxAnswerBytes;

// One JSON value (of any type) into `doc`. False for an empty text, a text
// over kMaxOutsideJsonBytes or one that is not JSON; `error`, when given,
// then names the reason for the debug output.
bool ReadOutsideJson(std::string_view text, rapidjson::Document& doc, std::string* error = nullptr);

namespace outside_json_detail {
// The reason a text is refused before parsing, or nothing.
std::optional<std::string> SizeError(std::string_view text);
std::string ParseErrorText(rapidjson::ParseErrorCode code, size_t offset);
}  // namespace outside_json_detail

// The same reading as a stream of events into a RapidJSON SAX handler, for
// readers that rewrite a text rather than look values up in it.
template <class Handler>
bool ReadOutsideJsonEvents(std::string_view text, Handler& handler, std::string* error = nullptr) {
    if (auto tooBig = outside_json_detail::SizeError(text)) {
        if (error != nullptr) {
            *error = std::move(*tooBig);
        }
        return false;
    }
    rapidjson::MemoryStream stream(text.data(), text.size());
    rapidjson::Reader reader;
    const rapidjson::ParseResult result =
        reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler);
    if (result.IsError() && error != nullptr) {
        *error = outside_json_detail::ParseErrorText(result.Code(), result.Offset());
    }
    return !result.IsError();
}
