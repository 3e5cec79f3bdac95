// sign-package as the publisher runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/sys/package_signature.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs the built sign-package program through the shell and checks its exit status, the key it
// prints and the files it leaves. RunTool puts the quoted path from Tool in front of the
// arguments, and each test works in a temporary folder of its own. The first test depends on its
// order: the key it generates is printed again, signs to a second file and then signs in place.
std::string Tool() {
    return std::string(std::getenv("BD_BINARY_DIR")) + "/bin/sign-package";
}

// Standard output goes through out.txt in dir, so output and dir have to be given together.
// Returns the exit status, not the raw status word of std::system.
int RunTool(const std::string& arguments, std::string* output = nullptr,
            const bdtest::TempDir* dir = nullptr) {
    std::string command = "'" + Tool() + "' " + arguments;
    if (output != nullptr && dir != nullptr) {
        command += " > '" + dir->str() + "out.txt'";
    }
    int status = std::system((command + " 2>/dev/null").c_str());
    if (output != nullptr && dir != nullptr) {
        *output = dir->Read("out.txt");
    }
    return WEXITSTATUS(status);
}

TEST(SignPackage, MakesAKeySignsAndPrintsThePublicKey) {
    bdtest::TempDir dir;
    const std::string key = dir.str() + "key.pem";
    std::string printed;
    ASSERT_EQ(RunTool("--generate-key '" + key + "'", &printed, &dir), 0);
    // The mask leaves the nine rwx bits, which have to be exactly 0600.
    EXPECT_EQ(std::filesystem::status(key).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_NE(RunTool("--generate-key '" + key + "'"), 0) << "an existing key is never replaced";
    std::string publicKey;
    ASSERT_EQ(RunTool("--public-key '" + key + "'", &publicKey, &dir), 0);
    EXPECT_EQ(publicKey, printed);
    auto keys = bd::sys::ParseSignerKeys(publicKey);
    ASSERT_EQ(keys.size(), 1u);

    dir.Write("setup.run", "#!/bin/sh\necho hi\n");
    ASSERT_EQ(RunTool("--key '" + key + "' --output '" + dir.str() + "signed.run' '" + dir.str() +
                      "setup.run'"),
              0);
    EXPECT_EQ(bd::sys::VerifyPackage(dir.str() + "signed.run", keys),
              bd::sys::SignatureStatus::Valid);
    EXPECT_EQ(dir.Read("setup.run"), "#!/bin/sh\necho hi\n") << "the input stays";
    ASSERT_EQ(RunTool("--key '" + key + "' '" + dir.str() + "setup.run'"), 0);
    EXPECT_EQ(bd::sys::VerifyPackage(dir.str() + "setup.run", keys),
              bd::sys::SignatureStatus::Valid)
        << "signed in place";
}

TEST(SignPackage, RefusesWrongUse) {
    bdtest::TempDir dir;
    dir.Write("not-a-key.pem", "hello");
    dir.Write("setup.run", "x");
    // Status 2 is for a command line that cannot be used, 1 for a usable one whose key file does
    // not parse.
    EXPECT_EQ(RunTool(""), 2);
    EXPECT_EQ(RunTool("--key"), 2);
    EXPECT_EQ(RunTool("--bogus x"), 2);
    EXPECT_EQ(RunTool("--key '" + dir.str() + "not-a-key.pem' '" + dir.str() + "setup.run'"), 1);
    EXPECT_EQ(RunTool("--public-key '" + dir.str() + "not-a-key.pem'"), 1);
    // Without --output the input is also the target, so a failed signing must not have touched it.
    EXPECT_EQ(dir.Read("setup.run"), "x");
}

}  // namespace
