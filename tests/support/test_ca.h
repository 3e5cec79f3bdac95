// A test certificate authority and a server certificate for 127.0.0.1 and
// localhost, made at test time with the openssl command.
#pragma once

#include <string>

#include "tests/support/temp_dir.h"

namespace bdtest {

struct TestCertificates {
    std::string caFile;    // the CA certificate, for the client's CaFile setting
    std::string certFile;  // the server's certificate
    std::string keyFile;   // the server's private key
};

// Makes the files below `dir`; throws std::runtime_error when openssl fails.
TestCertificates MakeTestCertificates(const TempDir& dir);

}  // namespace bdtest
