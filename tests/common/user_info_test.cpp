/*
 * Fixes by example how a JSON launch argument is read, masked for display and wiped, and how a new
 * user store starts out. Parsing writes into strings the caller passes in and returns 0 or 1,
 * masking returns a printable copy, and wiping overwrites the caller's buffer, so it has to come
 * after parsing.
 */
#include "common/user_info.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

struct Case {
    std::string json;
    int result;
    std::wstring userName;
    std::wstring password;
    std::wstring fid;
};

// Values the outputs hold before the call. One still there afterwards was not written, which tells
// a missing key from an empty one: an empty psw yields an empty password, a missing psw leaves
// kPassword.
const std::wstring kName = L"<name>";
const std::wstring kPassword = L"<psw>";
const std::wstring kFid = L"<fid>";

TEST(ParseUserInfoJson, TableOfLaunchArguments) {
    // Result 0 means the text parsed, not that a field was found: 42 gives 0 and changes nothing.
    // Keys are case-sensitive and need string values, so fid as the number 1234 is ignored. Text
    // cut off inside psw gives 1 and leaves the complete userName unwritten too.
    const Case cases[] = {
        {R"({"userName":"t01","psw":"pw","fid":"1234"})", 0, L"t01", L"pw", L"1234"},
        {R"({"userName":"t01","fid":1234})", 0, L"t01", kPassword, kFid},
        {R"({"psw":"","extra":[1,2]})", 0, kName, L"", kFid},
        {R"({"UserName":"t01","PSW":"pw"})", 0, kName, kPassword, kFid},
        {R"({"userName":null,"psw":true,"fid":{}})", 0, kName, kPassword, kFid},
        {R"({"userName":"\u738b\u8001\u5e08\ud842\udfb7"})", 0, L"王老师\U00020BB7", kPassword,
         kFid},
        {"{\"userName\":\"\xE7\x8E\x8B\"}", 0, L"王", kPassword, kFid},
        {"{}", 0, kName, kPassword, kFid},
        {"[\"t01\",\"pw\",\"1234\"]", 0, kName, kPassword, kFid},
        {"42", 0, kName, kPassword, kFid},
        {"\"t01\"", 0, kName, kPassword, kFid},
        {"", 1, kName, kPassword, kFid},
        {"   ", 1, kName, kPassword, kFid},
        {"null", 1, kName, kPassword, kFid},
        {"userName=t01", 1, kName, kPassword, kFid},
        {R"({"userName":"t01","psw":"p)", 1, kName, kPassword, kFid},
        {R"({"userName":"t01"} trailing)", 1, kName, kPassword, kFid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::wstring name = kName, password = kPassword, fid = kFid;
        EXPECT_EQ(ParseUserInfoJson(c.json, name, password, fid), c.result);
        EXPECT_EQ(name, c.userName);
        EXPECT_EQ(password, c.password);
        EXPECT_EQ(fid, c.fid);
    }
}

TEST(ParseUserInfoJson, DeepNestingDoesNotExhaustTheStack) {
    // Balanced brackets are valid JSON, hence 0. A reader that recursed once per level would need
    // 200000 nested calls.
    std::string deep = std::string(200000, '[') + std::string(200000, ']');
    std::wstring name = kName, password = kPassword, fid = kFid;
    EXPECT_EQ(ParseUserInfoJson(deep, name, password, fid), 0);
    EXPECT_EQ(name, kName);
    std::string open = std::string(200000, '{');
    EXPECT_EQ(ParseUserInfoJson(open, name, password, fid), 1);
}

TEST(MaskLaunchArgument, ThePasswordNeverShows) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // A top-level psw is masked whatever its type and however often it occurs; the one inside x
    // stays. Input that is no complete object is reduced to its length.
    struct MaskCase {
        std::string argument;
        std::string shown;
    } cases[] = {
        {R"({"userName":"t01","psw":"secret","fid":"1"})",
         R"({"userName":"t01","psw":"***","fid":"1"})"},
        {R"({"psw":{"a":["secret",{"b":"secret"}]},"fid":1})", R"({"psw":"***","fid":1})"},
        {R"({"psw":["s"],"psw":"secret","x":[{"psw":1}]})",
         R"({"psw":"***","psw":"***","x":[{"psw":1}]})"},
        {R"({"psw":12345678})", R"({"psw":"***"})"},
        {R"({"psw":)" + deep + R"(,"fid":"1"})", R"({"psw":"***","fid":"1"})"},
        {R"({"x":)" + deep + "}", R"({"x":)" + deep + "}"},
        {R"(["secret"])", "<10 bytes, not a JSON object>"},
        {R"({"psw":"secret")", "<15 bytes, not a JSON object>"},
        {"", "<0 bytes, not a JSON object>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument.substr(0, 60));
        EXPECT_EQ(MaskLaunchArgument(c.argument), c.shown);
    }
}

TEST(WipeLaunchArgument, LeavesNoByteOfThePassword) {
    // A writable array, because the wipe works in place; the loop below also covers its
    // terminator.
    char argument[] = R"({"userName":"t01","psw":"secret","fid":"1"})";
    std::wstring name, password, fid;
    ASSERT_EQ(ParseUserInfoJson(argument, name, password, fid), 0);
    WipeLaunchArgument(argument);
    EXPECT_EQ(password, L"secret") << "the parsed copy stays";
    for (char c : argument) {
        ASSERT_EQ(c, '\0');
    }
    WipeLaunchArgument(nullptr);
}

TEST(CUserinfoManager, StartsEmptyWithItsLogFolder) {
    // Declared before the store, so that it is in place when the store is built and outlives it.
    bdtest::ScopedProgramFolder folder;
    CUserinfoManager store;
    EXPECT_TRUE(std::filesystem::is_directory(folder.dir().path() / "Log"));
    EXPECT_TRUE(store.users().empty());
    EXPECT_EQ(store.delegate(), nullptr);
    CUserinfoManagerDelegate delegate;
    store.SetDelegate(&delegate);
    EXPECT_EQ(store.delegate(), &delegate);
    store.ClearUserinfoFlag();
    EXPECT_EQ(store.stateFlag(), 0);
}

}  // namespace
