#include "common/process_objects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

CookieRecords Answer(const std::string& prefix, int count) {
    CookieRecords list;
    for (int i = 0; i < count; ++i) {
        CookieRecord r;
        r.name = prefix + std::to_string(i);
        r.value = "v";
        list.push_back(r);
    }
    return list;
}

// A sign-in swaps a whole new list in; a browser copying meanwhile sees the
// first answer's list or the second's, never an empty or partial one.
TEST(CookieList, ReaderSeesOneWholeListOrTheOther) {
    const CookieRecords first = Answer("first", 5);
    const CookieRecords second = Answer("second", 3);
    CookieList.Replace(first);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) {
            CookieList.Replace(i % 2 == 0 ? second : first);
        }
        stop = true;
    });
    int copies = 0;
    while (!stop || copies == 0) {
        CookieRecords copy = CookieList.Copy();
        ASSERT_TRUE(copy == first || copy == second) << "size " << copy.size();
        ++copies;
    }
    writer.join();
    CookieList.Replace({});
    CookieMap.Replace({{"uid", "1"}});
    EXPECT_EQ(CookieMap.Copy().at("uid"), "1");
    CookieMap.Replace({});
}

TEST(CurrentUser, ASignInReplacesTheWholeRecord) {
    CurrentUser.Replace(UserInfoRecord{7, L"王老师"});
    UserInfoRecord next;
    next.uid = 8;
    CurrentUser.Replace(next);
    EXPECT_EQ(CurrentUser.Copy().realName, L"") << "no name is left from the last teacher";
    CurrentUser.Replace({});
}

}  // namespace
