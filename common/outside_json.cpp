#include "common/outside_json.h"

#include <rapidjson/error/en.h>

namespace outside_json_detail {

std::optional<std::string> SizeError(std::string_view text) {
    if (text.size() > kMaxOutsideJsonBytes) {
        return "over " + std::to_string(kMaxOutsideJsonBytes) + " bytes";
    }
    return std::nullopt;
}

std::string ParseErrorText(rapidjson::ParseErrorCode code, size_t offset) {
    return std::string(rapidjson::GetParseError_En(code)) + " (at byte " + std::to_string(offset) +
           ")";
}

}  // namespace outside_json_detail

bool ReadOutsideJson(std::string_view text, rapidjson::Document& doc, std::string* error) {
    if (auto tooBig = outside_json_detail::SizeError(text)) {
        doc.SetNull();
        if (error != nullptr) {
            *error = std::move(*tooBig);
        }
        return false;
    }
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        if (error != nullptr) {
            *error = outside_json_detail::ParseErrorText(doc.GetParseError(), doc.GetErrorOffset());
        }
        return false;
    }
    return true;
}
