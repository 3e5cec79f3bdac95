// A local classroom service that answers over HTTPS with the test
// certificates (see test_ca.h). Header only: the suites that use it link the
// service already.
#pragma once

#include "tests/support/test_ca.h"
#include "tools/classroom-service/classroom_service.h"

namespace bdtest {

inline classroom::ServiceOptions TlsOptions(const TestCertificates& certs) {
    classroom::ServiceOptions options;
    options.certFile = certs.certFile;
    options.keyFile = certs.keyFile;
    return options;
}

}  // namespace bdtest
