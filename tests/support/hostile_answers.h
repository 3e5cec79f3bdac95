// Answers of a misbehaving server: nesting far deeper than any stack, and a
// well-formed answer padded far past the answer cap.
#pragma once

#include <cstddef>
#include <string>

#include "common/answer_cap.h"
#include "tools/classroom-service/classroom_service.h"

namespace bdtest {

inline std::string DeeplyNested() {
    return std::string(200000, '[') + std::string(200000, ']');
}

inline constexpr size_t kHugeAnswerBytes = 150'000'000;

// `head` (an answer that would be taken) followed by blanks up to kHugeAnswerBytes.
inline classroom::Answer Padded(std::string head) {
    classroom::Answer answer = classroom::Answer::Json(std::move(head));
    answer.padTo = kHugeAnswerBytes;
    return answer;
}

// What a reader that stops at the cap lets the server hand over: the cap, and
// what the sockets of both ends buffer on the way.
inline constexpr size_t kMostSentBeforeTheStop = kMaxAnswerBytes + (40u << 20);

// The most debug output one hostile answer may cause.
inline constexpr size_t kMostDebugOutput = 4 * kAnswerExcerptBytes;

}  // namespace bdtest
