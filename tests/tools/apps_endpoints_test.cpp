// The apps area of the local classroom service, and the answers it needs.
#include "tools/classroom-service/apps_endpoints.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include <fstream>
#include <future>
#include <thread>

#include "tests/support/temp_dir.h"
#include "tools/classroom-service/classroom_service.h"

namespace {

using classroom::Answer;
using classroom::ClassroomService;

// Starts the service on a temporary package folder that holds one package, Setup.run, of 1000
// known bytes.
class AppsEndpoints : public testing::Test {
protected:
    void SetUp() override {
        service.Set("apk.packageFolder", packages.path().string());
        ASSERT_TRUE(service.Start());
        // The letters repeat every 26 bytes, so a slice taken from the wrong offset shows: byte
        // 999 is 'l' (999 % 26 = 11).
        for (int i = 0; i < 1000; ++i) {
            content.push_back(static_cast<char>('a' + i % 26));
        }
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a request asks for it.
        std::ofstream(packages.str() + "Setup.run", std::ios::binary) << content;
    }
    httplib::Client Client() { return httplib::Client(service.BaseUrl()); }

    ClassroomService service;
    bdtest::TempDir packages;
    std::string content;
};

TEST_F(AppsEndpoints, ApkInfoFromTheStorePerApkId) {
    service.Set("apk.version", "2.1.7");
    service.Set("apk.tarnwickhallZip.version", "3.0.0.1");
    service.Set("apk.name", "Setup");
    // The quotes must be escaped in the answer, or it would not parse as JSON.
    service.Set("apk.message", "说明 \"quoted\"");
    auto answer = Client().Get("/apis/apk/apkInfos.jspx?apkid=tarnwickhall");
    ASSERT_TRUE(answer);
    rapidjson::Document doc;
    doc.Parse(answer->body.c_str());
    ASSERT_TRUE(doc.IsObject()) << answer->body;
    EXPECT_EQ(doc["result"].GetInt(), 1);
    const auto& info = doc["msg"]["apkInfo"];
    EXPECT_STREQ(info["version"].GetString(), "2.1.7");
    EXPECT_STREQ(info["apkId"].GetString(), "tarnwickhall");
    EXPECT_STREQ(info["message"].GetString(), "说明 \"quoted\"");
    EXPECT_EQ(info["isForcedUpdate"].GetInt(), 0);
    EXPECT_EQ(std::string(info["downloadurl"].GetString()),
              service.BaseUrl() + "/apis/apk/download?name=Setup.run&_fix=.run");

    auto main = Client().Get("/apis/apk/apkInfos.jspx?apkid=tarnwickhallZip");
    rapidjson::Document mainDoc;
    mainDoc.Parse(main->body.c_str());
    EXPECT_STREQ(mainDoc["msg"]["apkInfo"]["version"].GetString(), "3.0.0.1");

    // Without an id the answer is still JSON, and result 0 marks the failure.
    auto none = Client().Get("/apis/apk/apkInfos.jspx");
    rapidjson::Document noneDoc;
    noneDoc.Parse(none->body.c_str());
    EXPECT_EQ(noneDoc["result"].GetInt(), 0);
}

TEST_F(AppsEndpoints, PackagesWithRangesAndOnlyFromTheirFolder) {
    auto whole = Client().Get("/apis/apk/download?name=Setup.run&_fix=.run");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->body, content);
    // Of 1000 bytes the last has index 999, so this open range holds one byte and Content-Range
    // names 999 as both first and last.
    auto part = Client().Get("/apis/apk/download?name=Setup.run", {{"Range", "bytes=999-"}});
    EXPECT_EQ(part->status, 206);
    EXPECT_EQ(part->body, content.substr(999));
    EXPECT_EQ(part->get_header_value("Content-Range"), "bytes 999-999/1000");
    auto beyond = Client().Get("/apis/apk/download?name=Setup.run", {{"Range", "bytes=5000-"}});
    EXPECT_EQ(beyond->status, 416);
    // The first name decodes to ../secret, which leads out of the folder; an unknown and an empty
    // name get the same 404.
    for (const char* name : {"..%2Fsecret", "missing.run", ""}) {
        auto refused = Client().Get(std::string("/apis/apk/download?name=") + name);
        EXPECT_EQ(refused->status, 404) << name;
    }
}

TEST_F(AppsEndpoints, ChunkedAnswersIgnoreRangesAndStalledOnesHold) {
    // The queued answer replaces the one for the package path. Sent in chunks it carries no
    // length, and the range is ignored: status 200 and all 1000 bytes.
    Answer whole = Answer::Status(200, content);
    whole.chunked = true;
    service.Queue(classroom::kPackagePath, whole);
    auto answer = Client().Get("/apis/apk/download?name=Setup.run", {{"Range", "bytes=10-"}});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, content);
    EXPECT_FALSE(answer->has_header("Content-Length"));

    Answer stall = Answer::Status(200, content);
    stall.stallAfter = 100;
    service.Queue(classroom::kPackagePath, stall);
    std::string received;
    std::promise<void> firstPart;
    std::thread caller([&] {
        Client().Get("/apis/apk/download?name=Setup.run", [&](const char* data, size_t n) {
            received.append(data, n);
            // The service holds after 100 bytes, so this total is reached once; a second set_value
            // would throw.
            if (received.size() == 100) {
                firstPart.set_value();
            }
            return true;
        });
    });
    ASSERT_EQ(firstPart.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto stopping = std::chrono::steady_clock::now();
    service.Stop();  // ends the stall
    // Joined after Stop, since the call returns only when the stall ends; from here on received
    // can be read without a lock.
    caller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(5));
    EXPECT_EQ(received, content.substr(0, 100));
}

}  // namespace
