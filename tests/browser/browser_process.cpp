// One browser environment for the whole test program, made before the first
// test and gone before the QApplication. Its wait for the cookie store never
// ends within a test's time.
#include <gtest/gtest.h>

#include <memory>

#include "browser/browser_app.h"
#include "common/service_settings.h"
#include "tests/common/local_service_settings.h"

namespace {

class BrowserProcess : public testing::Environment {
public:
    void SetUp() override {
        app_ = std::make_unique<CCefBrowserApp>();
        ServiceSettings settings;
        settings.appToken = bdtest::kTestAppToken;
        app_->Initialize(settings);
        // A first load held for the cookie store shows as a test that times out.
        bd::web::WebEnvironment::Current()->SetCookieSettleMs(10 * 60 * 1000);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<CCefBrowserApp> app_;
};

[[maybe_unused]] testing::Environment* const kProcess =
    testing::AddGlobalTestEnvironment(new BrowserProcess);

}  // namespace
