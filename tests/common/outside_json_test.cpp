// The one reader of outside JSON: any value or a clear reason, nesting of any
// depth without touching the stack, nothing over the cap.
#include "common/outside_json.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    std::string text;
    bool read;
    std::string reason;  // a part of the error text
};

std::string Nested(size_t depth, const std::string& open, const std::string& close) {
    std::string text;
    text.reserve(depth * (open.size() + close.size()));
    for (size_t i = 0; i < depth; ++i) {
        text += open;
    }
    for (size_t i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

// `[`, blanks, `]`: valid JSON of exactly `size` bytes.
std::string OfSize(size_t size) {
    std::string text(size, ' ');
    text.front() = '[';
    text.back() = ']';
    return text;
}

TEST(ReadOutsideJson, ValuesAndReasons) {
    const Case cases[] = {
        {"object", R"({"a":[1,2.5,"x",true,null]})", true, ""},
        {"array", "[]", true, ""},
        {"null", "null", true, ""},
        {"string", "\"\\u738b\"", true, ""},
        {"empty", "", false, "empty"},
        {"blanks", "  \r\n", false, "empty"},
        {"cut off", R"({"a":"b)", false, "at byte"},
        {"trailing text", "{} x", false, "at byte 3"},
        {"NUL inside", std::string("{\"a\":\"\0\"}", 9), false, "at byte"},
        {"arrays 200 000 deep", Nested(200000, "[", "]"), true, ""},
        {"open 200 000 deep", std::string(200000, '['), false, "at byte 200000"},
        {"at the cap", OfSize(kMaxOutsideJsonBytes), true, ""},
        {"over the cap", OfSize(kMaxOutsideJsonBytes + 1), false, "over 4194304 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rapidjson::Document doc;
        std::string error = "stale";
        EXPECT_EQ(ReadOutsideJson(c.text, doc, &error), c.read);
        if (c.read) {
            EXPECT_EQ(error, "stale");
        } else {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

TEST(ReadOutsideJson, DeepObjectsAreReadWhole) {
    std::string text = Nested(200000, "{\"a\":", "}");
    text.replace(text.find('}'), 0, "7");
    rapidjson::Document doc;
    ASSERT_TRUE(ReadOutsideJson(text, doc));
    const rapidjson::Value* value = &doc;
    for (int i = 0; i < 200000; ++i) {
        ASSERT_TRUE(value->IsObject());
        value = &(*value)["a"];
    }
    EXPECT_EQ(value->GetInt(), 7);
}

// Counts the events it is given.
struct Counter : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Counter> {
    bool Default() {
        ++values;
        return true;
    }
    bool StartArray() {
        ++arrays;
        return true;
    }
    bool EndArray(rapidjson::SizeType) { return true; }
    size_t values = 0;
    size_t arrays = 0;
};

TEST(ReadOutsideJsonEvents, DeepNestingAndTheCap) {
    Counter counter;
    std::string error;
    EXPECT_TRUE(ReadOutsideJsonEvents(Nested(200000, "[", "]"), counter, &error)) << error;
    EXPECT_EQ(counter.arrays, 200000u);

    Counter refused;
    EXPECT_FALSE(ReadOutsideJsonEvents(OfSize(kMaxOutsideJsonBytes + 1), refused, &error));
    EXPECT_EQ(error, "over 4194304 bytes");
    EXPECT_EQ(refused.arrays, 0u) << "nothing is parsed over the cap";

    EXPECT_FALSE(ReadOutsideJsonEvents("[1,", refused, &error));
    EXPECT_NE(error.find("at byte 3"), std::string::npos) << error;
}

}  // namespace
