/*
 * Builds a short-lived certificate chain by running openssl three times: a self-signed CA, a
 * server key with its signing request, and the server certificate signed by that CA. Each step
 * reads files the earlier ones wrote, so a failing command throws at once.
 */
#include "tests/support/test_ca.h"

#include <cstdlib>
#include <stdexcept>

namespace bdtest {
namespace {

void Run(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
        throw std::runtime_error("openssl failed: " + command);
    }
}

}  // namespace

TestCertificates MakeTestCertificates(const TempDir& dir) {
    std::string d = dir.str();
    TestCertificates certs{d + "ca.pem", d + "server.pem", d + "server.key"};
    // The extensions go in a file of their own because the signing step takes them from -extfile,
    // not from the request.
    dir.Write("server.ext",
              "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
              "basicConstraints=CA:FALSE\n"
              "keyUsage=digitalSignature,keyEncipherment\n"
              "extendedKeyUsage=serverAuth\n");
    Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
        " -subj /CN=Brightdesk-Test-CA -keyout '" +
        d + "ca.key' -out '" + certs.caFile + "'");
    Run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
        " -subj /CN=127.0.0.1 -keyout '" +
        certs.keyFile + "' -out '" + d + "server.csr'");
    Run("openssl x509 -req -days 2 -in '" + d + "server.csr' -CA '" + certs.caFile + "' -CAkey '" +
        d + "ca.key' -CAcreateserial -extfile '" + d + "server.ext' -out '" + certs.certFile + "'");
    return certs;
}

}  // namespace bdtest
