// The dispatch object's name table and answers.
#include "browser/dispatch.h"

#include <gtest/gtest.h>

namespace {

TEST(CImpIDispatch, LooksUpTheFirstNameExactly) {
    CImpIDispatch dispatch;
    struct Case {
        const wchar_t* name;
        long id;
    };
    const Case cases[] = {{L"CB_IsOurCustomBrowser", 1},
                          {L"CB_Close", 2},
                          {L"CB_CustomFunction", 3},
                          {L"CB_CustomFunctionWithParams", 4},
                          {L"CB_CustomFunctionAdd", 5},
                          {L"CB_ShowModalDialog", 6},
                          {L"CB_ShowModelessDialog", 7},
                          {L"cb_close", -1},
                          {L"CB_Close ", -1}};
    for (const Case& c : cases) {
        std::vector<long> ids;
        const auto result = dispatch.GetIDsOfNames({c.name, L"param"}, ids);
        EXPECT_EQ(ids.at(0), c.id);
        EXPECT_EQ(result, c.id > 0 ? CImpIDispatch::kOk : CImpIDispatch::kUnknownName);
    }
}

TEST(CImpIDispatch, AnswersTrueAndOnlyCloseActs) {
    std::vector<int> ended;
    CImpIDispatch dispatch([&](int result) { ended.push_back(result); });
    std::optional<bool> result;

    EXPECT_EQ(dispatch.Invoke(1, CImpIDispatch::kMethod, nullptr), CImpIDispatch::kOk);
    EXPECT_EQ(dispatch.Invoke(1, CImpIDispatch::kMethod, &result), CImpIDispatch::kOk);
    EXPECT_EQ(result, true);

    result.reset();
    dispatch.Invoke(4, CImpIDispatch::kMethod, &result);
    EXPECT_FALSE(result.has_value());
    dispatch.Invoke(4, CImpIDispatch::kPropertyGet, &result);
    EXPECT_EQ(result, true);

    result.reset();
    EXPECT_EQ(dispatch.Invoke(8, CImpIDispatch::kPropertyGet, &result), CImpIDispatch::kOk);
    EXPECT_FALSE(result.has_value());

    EXPECT_TRUE(ended.empty());
    dispatch.Invoke(2, CImpIDispatch::kPropertyGet, &result);
    EXPECT_TRUE(ended.empty());
    dispatch.Invoke(2, CImpIDispatch::kMethod, nullptr);
    EXPECT_EQ(ended, std::vector<int>{0});
}

TEST(CImpIDispatch, InterfacesAndCounts) {
    CImpIDispatch dispatch;
    CImpIDispatch* out = nullptr;
    EXPECT_EQ(dispatch.QueryInterface(CImpIDispatch::Interface::Dispatch, &out),
              CImpIDispatch::kOk);
    EXPECT_EQ(out, &dispatch);
    EXPECT_EQ(dispatch.QueryInterface(CImpIDispatch::Interface::Other, &out),
              CImpIDispatch::kNoInterface);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(dispatch.Release(), 0u) << "one reference from the successful query";
    EXPECT_EQ(dispatch.GetTypeInfoCount(), CImpIDispatch::kNotImplemented);
}

}  // namespace
