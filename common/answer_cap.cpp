#include "common/answer_cap.h"

#include <algorithm>

bool AppendAnswerPiece(std::string& text, const char* data, size_t size) {
    if (size > kMaxAnswerBytes - std::min(text.size(), kMaxAnswerBytes)) {
        if (text.size() <= kMaxAnswerBytes) {
            text.append(data, std::min(size, kMaxAnswerBytes + 1 - text.size()));
        }
        return false;
    }
    text.append(data, size);
    return true;
}

bool AnswerOverCap(std::string_view text) {
    return text.size() > kMaxAnswerBytes;
}

bool TransferStoppedAtCap(CURLcode code, std::string_view text) {
    return code == CURLE_WRITE_ERROR && AnswerOverCap(text);
}

std::string AnswerExcerpt(std::string_view text) {
    if (text.size() <= kAnswerExcerptBytes) {
        return std::string(text);
    }
    size_t cut = kAnswerExcerptBytes;
    // Back to the first byte of a character (continuation bytes are 10xxxxxx);
    // a UTF-8 character has at most three of them.
    for (int i = 0; i < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++i) {
        --cut;
    }
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}
