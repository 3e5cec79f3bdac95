/*
 * Signs a generated payload and checks what verification and extraction make of the package, whole
 * or damaged. The fixture gives each test a fresh key, a payload file and a package signed from
 * it. Extraction must hand back an open descriptor with exactly the payload, and leave no extra
 * file behind whether it succeeds or fails. A package put together with the openssl command line
 * pins the byte layout, and the last test covers the text forms in which public keys are given.
 */
#include "platform/sys/package_signature.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "tests/support/temp_dir.h"

namespace {

using bd::sys::SignatureStatus;

// SetUp order matters: the key comes first, its public text is parsed into keys_, and the package
// is signed last from the payload on disk. The assertions stop a test early, so a failure in a
// test body is not the fallout of a broken setup.
class PackageSignature : public testing::Test {
protected:
    void SetUp() override {
        pem_ = bd::sys::GenerateSigningKeyPem();
        ASSERT_FALSE(pem_.empty());
        keys_ = bd::sys::ParseSignerKeys(bd::sys::PublicKeyText(pem_));
        ASSERT_EQ(keys_.size(), 1u);
        std::string payload;
        // The low byte of i * 7 runs through all 256 values before repeating, as 7 is odd, so the
        // payload holds zero bytes and line ends too. At 200000 bytes it is also longer than three
        // of ReadAll's 65536-byte buffers.
        for (int i = 0; i < 200000; ++i) {
            payload.push_back(static_cast<char>(i * 7));
        }
        payload_ = payload;
        dir_.Write("payload", payload_);
        ASSERT_TRUE(bd::sys::SignPackage(path("payload"), path("package"), pem_));
    }

    std::string path(const char* name) const { return dir_.str() + name; }
    // Names in the temp folder, compared with an exact set so that a forgotten temporary copy
    // fails the test.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    // Reads by explicit offset, so the result does not depend on where the descriptor's position
    // was left. A read error ends the loop like the end of the file and shows up as a text that is
    // too short.
    static std::string ReadAll(int fd) {
        std::string text;
        char buffer[65536];
        for (off_t at = 0;;) {
            const ssize_t n = pread(fd, buffer, sizeof buffer, at);
            if (n <= 0) {
                return text;
            }
            text.append(buffer, static_cast<size_t>(n));
            at += n;
        }
    }

    std::string pem_;
    std::vector<bd::sys::SignerKey> keys_;
    std::string payload_;
    bdtest::TempDir dir_;
};

TEST_F(PackageSignature, SignedPackageVerifiesAndYieldsExactlyThePayload) {
    uint64_t size = 0;
    EXPECT_EQ(bd::sys::VerifyPackage(path("package"), keys_, &size), SignatureStatus::Valid);
    EXPECT_EQ(size, payload_.size());
    EXPECT_EQ(dir_.Read("package").size(), payload_.size() + bd::sys::kSignatureTrailerSize);

    bd::sys::UniqueFd copy;
    ASSERT_EQ(bd::sys::ExtractVerifiedPayload(path("package"), dir_.str(), keys_, copy),
              SignatureStatus::Valid);
    EXPECT_EQ(ReadAll(copy.get()), payload_);
    struct stat st {};
    ASSERT_EQ(fstat(copy.get(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0500u) << "read and run, never written again";
    // A link count of zero means the file lives only through its open descriptor and disappears
    // when that is closed.
    EXPECT_EQ(st.st_nlink, 0u) << "no path leads to the copy";
    EXPECT_EQ(fcntl(copy.get(), F_GETFL) & O_ACCMODE, O_RDONLY);
    EXPECT_EQ(Entries(), (std::set<std::string>{"package", "payload"}));
}

// A publisher needs no tool of ours: the package made by hand with the openssl
// command line after the documented layout is, byte for byte, the one
// SignPackage writes (Ed25519 signatures are deterministic), and it verifies.
TEST_F(PackageSignature, APackageSignedWithOpensslAloneIsTheSameFile) {
    dir_.Write("key.pem", pem_);
    const std::string quiet = " 2>/dev/null";
    ASSERT_EQ(std::system(("openssl dgst -sha256 -binary -out '" + path("digest") + "' '" +
                           path("payload") + "'" + quiet)
                              .c_str()),
              0);
    // The length goes in as eight bytes, lowest first: 200000 is 0x30D40, which gives 40 0D 03 and
    // then five zero bytes.
    std::string size(8, '\0');
    for (int i = 0; i < 8; ++i) {
        size[i] = static_cast<char>(static_cast<uint64_t>(payload_.size()) >> (8 * i));
    }
    const std::string digest = dir_.Read("digest");
    ASSERT_EQ(digest.size(), 32u);
    // The text has 21 characters; the count of 22 takes in its terminating zero byte, which is
    // part of what is signed. With the 32-byte digest and the 8-byte length the message is 62
    // bytes.
    dir_.Write("message", std::string("Brightdesk package v1", 22) + digest + size);
    // With -rawin the message itself goes to the signer, not a digest of it.
    ASSERT_EQ(std::system(("openssl pkeyutl -sign -rawin -inkey '" + path("key.pem") + "' -in '" +
                           path("message") + "' -out '" + path("signature") + "'" + quiet)
                              .c_str()),
              0);
    const std::string signature = dir_.Read("signature");
    ASSERT_EQ(signature.size(), 64u);
    // The trailer is signature, length and marker: 64 + 8 + 8 = 80 bytes after the payload.
    dir_.Write("by-hand", payload_ + signature + size + "BDPKSIG1");
    EXPECT_EQ(bd::sys::VerifyPackage(path("by-hand"), keys_), SignatureStatus::Valid);
    EXPECT_EQ(dir_.Read("by-hand"), dir_.Read("package"));
}

TEST_F(PackageSignature, AnyOfSeveralPinnedKeys) {
    std::string other = bd::sys::PublicKeyText(bd::sys::GenerateSigningKeyPem());
    // The key that did not sign stands first, so the check has to go on to the second one.
    auto keys = bd::sys::ParseSignerKeys(other + ", " + bd::sys::PublicKeyText(pem_));
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(bd::sys::VerifyPackage(path("package"), keys), SignatureStatus::Valid);
    EXPECT_EQ(bd::sys::VerifyPackage(path("package"), bd::sys::ParseSignerKeys(other)),
              SignatureStatus::BadSignature);
}

TEST_F(PackageSignature, EveryDamageIsRefusedAndLeavesNoPayload) {
    const std::string good = dir_.Read("package");
    // Offset of the first trailer byte, equal to the payload's length. The signature starts here
    // and the length field 64 bytes further on.
    const size_t trailer = good.size() - bd::sys::kSignatureTrailerSize;
    // A file whose last bytes are not an intact trailer gives NoTrailer; one with a trailer that
    // does not fit its payload gives BadSignature. Setting the lowest length byte from 0x40 to
    // 0x02 makes the field claim 199938 instead of 200000, and the cut payload keeps a length of
    // 200000 with only 1000 bytes before it.
    struct Case {
        const char* name;
        std::string bytes;
        SignatureStatus expected;
    } cases[] = {
        {"payload byte changed", std::string(good).replace(100, 1, 1, '\x55'),
         SignatureStatus::BadSignature},
        {"signature byte changed", std::string(good).replace(trailer + 3, 1, 1, '\x01'),
         SignatureStatus::BadSignature},
        {"length field changed", std::string(good).replace(trailer + 64, 1, 1, '\x02'),
         SignatureStatus::BadSignature},
        {"bytes appended", good + "x", SignatureStatus::NoTrailer},
        {"payload cut", good.substr(0, 1000) + good.substr(trailer), SignatureStatus::BadSignature},
        {"unsigned file", payload_, SignatureStatus::NoTrailer},
        {"tiny file", "abc", SignatureStatus::NoTrailer},
        {"trailer alone, zero payload", good.substr(trailer), SignatureStatus::BadSignature},
    };
    // One descriptor object serves all the cases, and must still hold nothing after each refusal.
    bd::sys::UniqueFd copy;
    for (const auto& c : cases) {
        dir_.Write("damaged", c.bytes);
        EXPECT_EQ(bd::sys::VerifyPackage(path("damaged"), keys_), c.expected) << c.name;
        EXPECT_EQ(bd::sys::ExtractVerifiedPayload(path("damaged"), dir_.str(), keys_, copy),
                  c.expected)
            << c.name;
        EXPECT_FALSE(copy.ok()) << c.name;
    }
    EXPECT_EQ(bd::sys::VerifyPackage(path("missing"), keys_), SignatureStatus::IoError);
    EXPECT_EQ(bd::sys::VerifyPackage(path("package"), {}), SignatureStatus::NoKey);
    EXPECT_EQ(bd::sys::ExtractVerifiedPayload(path("package"), dir_.str(), {}, copy),
              SignatureStatus::NoKey);
    EXPECT_FALSE(copy.ok());
    EXPECT_EQ(Entries(), (std::set<std::string>{"damaged", "package", "payload"}));
}

// A copy that cannot be made is an I/O failure, told apart from a wrong
// signature, with the reason.
TEST_F(PackageSignature, ACopyThatCannotBeMadeIsNoSignatureFault) {
    bd::sys::UniqueFd copy;
    int error = 0;
    EXPECT_EQ(bd::sys::ExtractVerifiedPayload(path("missing"), dir_.str(), keys_, copy, &error),
              SignatureStatus::IoError);
    EXPECT_EQ(error, ENOENT);
    // Here the package is good and the target folder is what is missing, yet the status and the
    // errno are the same as for a missing package.
    EXPECT_EQ(
        bd::sys::ExtractVerifiedPayload(path("package"), path("no-folder/"), keys_, copy, &error),
        SignatureStatus::IoError);
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(copy.ok());
}

TEST_F(PackageSignature, SignsInPlaceAndRefusesOtherKeys) {
    dir_.Write("inplace", payload_);
    ASSERT_TRUE(bd::sys::SignPackage(path("inplace"), path("inplace"), pem_));
    // The right side ends with the file's own tail, so this line shows only that signing in place
    // left the payload bytes alone. The trailer is judged by the verification that follows.
    EXPECT_EQ(dir_.Read("inplace"), dir_.Read("package").substr(0, payload_.size()) +
                                        dir_.Read("inplace").substr(payload_.size()));
    EXPECT_EQ(bd::sys::VerifyPackage(path("inplace"), keys_), SignatureStatus::Valid);

    std::string error;
    EXPECT_FALSE(bd::sys::SignPackage(path("payload"), path("x"), "not a key", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(bd::sys::SignPackage(path("missing"), path("x"), pem_, &error));
}

TEST(SignerKeys, SettingTextForms) {
    std::string base64 = bd::sys::PublicKeyText(bd::sys::GenerateSigningKeyPem());
    // 32 key bytes make 44 base64 characters including one "=", or 64 hex digits.
    ASSERT_EQ(base64.size(), 44u);
    std::string hex(64, 'a');
    // Blanks, line ends, commas and semicolons separate keys, and an entry that is no key is
    // skipped without losing its neighbours. Length alone is not enough: 42 characters and "=="
    // are 44 characters again but decode to 31 bytes, one short of a key.
    struct Case {
        std::string text;
        size_t keys;
    } cases[] = {
        {"", 0},
        {"   ", 0},
        {base64, 1},
        {" " + base64 + " ;," + hex + "\t", 2},
        {base64 + "\r\n", 1},
        {hex, 1},
        {hex.substr(1), 0},
        {base64.substr(0, 43), 0},
        {base64.substr(0, 42) + "==", 0},
        {"not-a-key " + base64, 1},
        {"!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!=", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bd::sys::ParseSignerKeys(c.text).size(), c.keys) << c.text;
    }
}

}  // namespace
