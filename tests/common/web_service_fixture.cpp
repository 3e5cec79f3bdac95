/*
 * Prepares libcurl and a temporary program folder once per test binary, and a local service with
 * matching settings around each test. The client is a singleton, so shared sign-in state is
 * cleared both before and after a test to keep one from affecting the next.
 */
#include "tests/common/web_service_fixture.h"

#include <memory>

#include "common/process_objects.h"
#include "platform/sys/curl_policy.h"
#include "platform/sys/program_folder.h"
#include "tests/support/temp_dir.h"

namespace bdtest {
namespace {

// What each program's main() does: libcurl's global state for the whole run,
// and here a private program folder for the whole binary.
class WebServiceEnvironment : public testing::Environment {
public:
    void SetUp() override {
        curl_ = std::make_unique<CurlGlobalScope>();
        folder_ = std::make_unique<TempDir>();
        bd::sys::SetProgramFolder(folder_->str());
    }
    // The folder is kept here; it lasts as long as the environment object.
    void TearDown() override { curl_.reset(); }
    std::string folder() const { return folder_ ? folder_->str() : std::string(); }

private:
    std::unique_ptr<CurlGlobalScope> curl_;
    std::unique_ptr<TempDir> folder_;
};

// Registered during static initialization, so googletest runs its SetUp before the first test.
WebServiceEnvironment* const g_environment = static_cast<WebServiceEnvironment*>(
    testing::AddGlobalTestEnvironment(new WebServiceEnvironment));

void ResetSharedState() {
    CookieList.Replace({});
    CookieMap.Replace({});
    CurrentUser.Replace({});
    CourseContext.Replace({});
    FirstActivityServer = 1;
    auto& client = CServerInterface::GetInstance();
    client.SetTimeLimits({});
    client.SetOwnAddressLookup({});
}

}  // namespace

std::string SuiteProgramFolder() {
    return g_environment->folder();
}

void WebServiceTest::SetUp() {
    // A failed start skips the test body, but googletest still runs TearDown.
    ASSERT_TRUE(service.Start());
    settings = SettingsFor(service.BaseUrl());
    Apply();
    ResetSharedState();
}

void WebServiceTest::TearDown() {
    service.Stop();
    ResetSharedState();
    SetServiceSettings(ServiceSettings{});
}

}  // namespace bdtest
