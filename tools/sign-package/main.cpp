// sign-package: appends the publisher signature to an installer package.
//
//   sign-package --key KEY.pem [--output SIGNED] PACKAGE
//   sign-package --public-key KEY.pem        the key's public half, for the
//                                            [Update] SignerKeys setting
//   sign-package --generate-key KEY.pem      a new private key (mode 0600)
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/sys/package_signature.h"

namespace {

int Usage() {
    std::fputs(
        "usage: sign-package --key KEY.pem [--output SIGNED] PACKAGE\n"
        "       sign-package --public-key KEY.pem\n"
        "       sign-package --generate-key KEY.pem\n",
        stderr);
    return 2;
}

bool ReadFile(const std::string& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    content = buffer.str();
    return true;
}

int GenerateKey(const std::string& path) {
    std::string pem = bd::sys::GenerateSigningKeyPem();
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (pem.empty() || fd < 0) {
        std::fprintf(stderr, "sign-package: cannot create %s (it must not exist yet)\n",
                     path.c_str());
        return 1;
    }
    bool ok = write(fd, pem.data(), pem.size()) == static_cast<ssize_t>(pem.size());
    ok = close(fd) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "sign-package: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%s\n", bd::sys::PublicKeyText(pem).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string key, output, package, publicKey, generate;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string& target) {
            if (i + 1 >= argc) {
                return false;
            }
            target = argv[++i];
            return true;
        };
        bool ok = true;
        if (arg == "--key") {
            ok = value(key);
        } else if (arg == "--output") {
            ok = value(output);
        } else if (arg == "--public-key") {
            ok = value(publicKey);
        } else if (arg == "--generate-key") {
            ok = value(generate);
        } else if (!arg.empty() && arg[0] != '-' && package.empty()) {
            package = arg;
        } else {
            ok = false;
        }
        if (!ok) {
            return Usage();
        }
    }
    if (!generate.empty()) {
        return GenerateKey(generate);
    }
    if (!publicKey.empty()) {
        std::string pem;
        std::string text = ReadFile(publicKey, pem) ? bd::sys::PublicKeyText(pem) : std::string();
        if (text.empty()) {
            std::fprintf(stderr, "sign-package: %s holds no Ed25519 private key\n",
                         publicKey.c_str());
            return 1;
        }
        std::printf("%s\n", text.c_str());
        return 0;
    }
    if (key.empty() || package.empty()) {
        return Usage();
    }
    std::string pem;
    if (!ReadFile(key, pem)) {
        std::fprintf(stderr, "sign-package: cannot read %s\n", key.c_str());
        return 1;
    }
    std::string error;
    if (!bd::sys::SignPackage(package, output.empty() ? package : output, pem, &error)) {
        std::fprintf(stderr, "sign-package: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
