// A local classroom service on 127.0.0.1 with the client's settings pointed at
// it, and the process-wide sign-in state reset around each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/server_interface.h"
#include "common/service_settings.h"
#include "tests/common/local_service_settings.h"
#include "tests/support/read_tree.h"
#include "tools/classroom-service/classroom_service.h"

namespace bdtest {

// The process's program folder for this test binary: fixed once, before the
// client exists, so its log tree is known.
std::string SuiteProgramFolder();

class WebServiceTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Settings pointed at the service; tests change them through this and Apply().
    void Apply() { SetServiceSettings(settings); }

    CServerInterface& client() { return CServerInterface::GetInstance(); }

    classroom::ClassroomService service;
    ServiceSettings settings;
};

}  // namespace bdtest
