/*
 * Signs packages and checks their signatures, optionally copying the payload out on the way. Both
 * checking functions go through Verify, which reads the trailer, hashes the payload, rebuilds the
 * signed message from digest and size, and tries the given keys in turn. SignPackage uses the same
 * HashPayload and SignedMessage, so the two sides agree on every signed byte. Failures travel as a
 * status plus the errno saved when they happened. A copy is filled before the signature can be
 * judged, so its content counts for nothing until Verify returns Valid.
 */
#include "platform/sys/package_signature.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/sys/unique_fd.h"
#include "platform/sys/unnamed_file.h"
#include "platform/sys/write_all.h"

namespace bd::sys {
namespace {

// Spelled as single characters so that there is no closing NUL and sizeof gives exactly the 8
// bytes stored in the trailer.
constexpr char kMagic[8] = {'B', 'D', 'P', 'K', 'S', 'I', 'G', '1'};
constexpr char kDomain[] = "Brightdesk package v1";  // the NUL is part of the message
constexpr size_t kSignatureSize = 64;
constexpr size_t kChunk = 1 << 16;

struct EvpPkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct EvpMdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, EvpPkeyFree>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, EvpMdCtxFree>;
using BioPtr = std::unique_ptr<BIO, BioFree>;

// Reads exactly `length` bytes or fails, looping because pread may deliver fewer than asked. pread
// takes its own offset and leaves the descriptor's position alone, so callers can read the trailer
// first and the payload afterwards without seeking.
bool ReadAt(int fd, void* buffer, size_t length, uint64_t offset) {
    auto* out = static_cast<unsigned char*>(buffer);
    while (length > 0) {
        ssize_t n = pread(fd, out, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                // pread reports end of file as 0 without setting errno, and the callers pass errno
                // on, so a value has to be put there.
                errno = EIO;  // the file grew shorter while it was read
            }
            return false;
        }
        out += n;
        length -= static_cast<size_t>(n);
        offset += static_cast<uint64_t>(n);
    }
    return true;
}

// Shifting makes the stored order independent of the host's byte order. 300 is 0x012C, so out[0]
// becomes 0x2C, out[1] 0x01 and the other six 0.
void PutLittleEndian64(unsigned char* out, uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        out[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

uint64_t GetLittleEndian64(const unsigned char* in) {
    uint64_t value = 0;
    // Starts at the most significant byte, in[7], so each shift makes room for the next lower one;
    // this undoes PutLittleEndian64.
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | in[i];
    }
    return value;
}

std::vector<unsigned char> SignedMessage(const unsigned char (&digest)[32], uint64_t size) {
    // Domain, digest, size: laid out at once (growing it piece by piece
    // trips GCC 12's bounds check with a false alarm).
    std::vector<unsigned char> message(sizeof kDomain + 32 + 8);
    // The domain takes 22 bytes with its NUL, so the digest starts at 22, the size at 54, and the
    // message is 62 bytes long. Any change to this layout makes signatures made earlier stop
    // matching.
    std::memcpy(message.data(), kDomain, sizeof kDomain);
    std::memcpy(message.data() + sizeof kDomain, digest, 32);
    PutLittleEndian64(message.data() + sizeof kDomain + 32, size);
    return message;
}

// The signature bytes stay uninitialised until ReadTrailer has found the magic, so use a Trailer
// only after a Valid result.
struct Trailer {
    unsigned char signature[kSignatureSize];
    uint64_t payloadSize = 0;
};

// Reads and checks the trailer's frame (not yet its signature).
SignatureStatus ReadTrailer(int fd, Trailer& trailer) {
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        return SignatureStatus::IoError;
    }
    // The size and the offsets computed from it have a meaning for a regular file, not for a
    // folder or a device. fstat has succeeded here, so errno is set by hand for Verify to pick up.
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return SignatureStatus::IoError;
    }
    const auto size = static_cast<uint64_t>(st.st_size);
    // Must come before the subtraction below, which is unsigned and would wrap to a huge offset. A
    // file of exactly 80 bytes gets through and has an empty payload.
    if (size < kSignatureTrailerSize) {
        return SignatureStatus::NoTrailer;
    }
    unsigned char raw[kSignatureTrailerSize];
    if (!ReadAt(fd, raw, sizeof raw, size - kSignatureTrailerSize)) {
        return SignatureStatus::IoError;
    }
    // The magic sits at offset 72 of the trailer, the last 8 bytes of the file. Without it the
    // file counts as unsigned, which callers can tell apart from a signature that does not match.
    if (std::memcmp(raw + kSignatureSize + 8, kMagic, sizeof kMagic) != 0) {
        return SignatureStatus::NoTrailer;
    }
    std::memcpy(trailer.signature, raw, kSignatureSize);
    trailer.payloadSize = GetLittleEndian64(raw + kSignatureSize);
    // The stated length must account for the whole file: with 1080 bytes it has to be 1000. This
    // also bounds what HashPayload will read, since the value comes from the file itself.
    if (trailer.payloadSize != size - kSignatureTrailerSize) {
        return SignatureStatus::BadSignature;
    }
    return SignatureStatus::Valid;
}

// Which side of a copy failed, and why.
struct IoFailure {
    SignatureStatus status = SignatureStatus::Valid;
    int error = 0;
};

// Call this straight after the failing call, because errno is saved here and any call in between
// may change it. A full disk or an exhausted quota becomes NoRoom when the writing side failed; on
// the reading side every error is an IoError.
IoFailure Failed(bool writing) {
    const int error = errno;
    const bool full = writing && (error == ENOSPC || error == EDQUOT);
    return {full ? SignatureStatus::NoRoom : SignatureStatus::IoError, error};
}

// Hashes the payload, copying every hashed byte to `copyFd` when it is >= 0.
IoFailure HashPayload(int fd, uint64_t size, int copyFd, unsigned char (&digest)[32]) {
    MdCtxPtr ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) {
        // Error 0 marks a failure inside OpenSSL, for which there is no errno to report.
        return {SignatureStatus::IoError, 0};
    }
    std::vector<unsigned char> buffer(kChunk);
    for (uint64_t offset = 0; offset < size;) {
        // The last chunk is cut to what is left, so the trailer is neither hashed nor copied. A
        // payload of 150000 bytes goes in steps of 65536, 65536 and 18928; one of size 0 skips the
        // loop and yields the digest of empty input.
        const size_t want = static_cast<size_t>(std::min<uint64_t>(kChunk, size - offset));
        if (!ReadAt(fd, buffer.data(), want, offset)) {
            return Failed(false);
        }
        if (EVP_DigestUpdate(ctx.get(), buffer.data(), want) != 1) {
            return {SignatureStatus::IoError, 0};
        }
        // Writes from the buffer that was just hashed. Reading the file a second time for the copy
        // could pick up bytes that the digest does not cover.
        if (copyFd >= 0 && !WriteAll(copyFd, buffer.data(), want)) {
            return Failed(true);
        }
        offset += want;
    }
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1 || length != 32) {
        return {SignatureStatus::IoError, 0};
    }
    return {};
}

// Ed25519 does its own hashing, hence the null digest type and the one-shot verify call. OpenSSL
// returns 1 for a match and other values for a mismatch or an error, so the comparison with 1
// matters; a key that cannot be loaded also ends as false and the caller moves on to the next.
bool SignatureMatches(const std::vector<unsigned char>& message,
                      const unsigned char (&signature)[kSignatureSize], const SignerKey& key) {
    PkeyPtr pkey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()));
    MdCtxPtr ctx(EVP_MD_CTX_new());
    return pkey && ctx &&
           EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) == 1 &&
           EVP_DigestVerify(ctx.get(), signature, kSignatureSize, message.data(), message.size()) ==
               1;
}

IoFailure Verify(int fd, int copyFd, const std::vector<SignerKey>& keys, uint64_t* payloadSize) {
    if (keys.empty()) {
        return {SignatureStatus::NoKey, 0};
    }
    Trailer trailer;
    if (SignatureStatus status = ReadTrailer(fd, trailer); status != SignatureStatus::Valid) {
        // errno is taken at once, and for IoError alone: the other statuses are verdicts on the
        // content and set no errno.
        return {status, status == SignatureStatus::IoError ? errno : 0};
    }
    unsigned char digest[32];
    // The digest is part of the signed message, so the whole payload has to be read, and copied if
    // asked, before any key can be tried.
    if (IoFailure failure = HashPayload(fd, trailer.payloadSize, copyFd, digest);
        failure.status != SignatureStatus::Valid) {
        return failure;
    }
    const auto message = SignedMessage(digest, trailer.payloadSize);
    // One matching key is enough. `payloadSize` is written at that moment and stays untouched on
    // every other way out.
    for (const auto& key : keys) {
        if (SignatureMatches(message, trailer.signature, key)) {
            if (payloadSize != nullptr) {
                *payloadSize = trailer.payloadSize;
            }
            return {};
        }
    }
    return {SignatureStatus::BadSignature, 0};
}

std::vector<unsigned char> DecodeKeyText(std::string_view text) {
    std::vector<unsigned char> out;
    // Length separates the two spellings: 32 bytes are 64 characters in hex and 44 in base64. The
    // character check also means std::stoi below gets valid digits and does not throw.
    const bool hex = text.size() == 64 &&
                     text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
    if (hex) {
        for (size_t i = 0; i < text.size(); i += 2) {
            out.push_back(
                static_cast<unsigned char>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
        }
        return out;
    }
    if (text.size() != 44) {  // base64 of 32 bytes, with its one '='
        return out;
    }
    // EVP_DecodeBlock counts padding as data: 44 characters give 44 / 4 * 3 = 33 bytes, the last
    // one a zero that stands for the '='. The buffer needs room for it, and the final resize drops
    // it.
    out.resize(33);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    // A text ending in "==" also decodes to 33 but carries 31 real bytes, so the character before
    // the last is checked too. An empty result tells the caller that the entry is no key.
    if (n != 33 || text.back() != '=' || text[text.size() - 2] == '=') {
        out.clear();
        return out;
    }
    out.resize(32);
    return out;
}

PkeyPtr ReadPrivateKey(const std::string& pem) {
    // The BIO reads directly from the memory of `pem` without copying it; that holds because the
    // BIO ends with this function, while the parsed key owns its own data.
    BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) {
        return nullptr;
    }
    PkeyPtr key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) {
        return nullptr;
    }
    return key;
}

void SetError(std::string* error, const char* text) {
    if (error != nullptr) {
        *error = text;
    }
}

}  // namespace

std::vector<SignerKey> ParseSignerKeys(std::string_view setting) {
    constexpr const char* kSeparators = " \t\r\n,;";
    std::vector<SignerKey> keys;
    size_t pos = 0;
    while (pos < setting.size()) {
        const size_t start = setting.find_first_not_of(kSeparators, pos);
        if (start == std::string_view::npos) {
            break;
        }
        // The last entry has no separator after it; find_first_of then gives npos, which min turns
        // into the end of the text.
        const size_t end = std::min(setting.find_first_of(kSeparators, start), setting.size());
        const auto bytes = DecodeKeyText(setting.substr(start, end - start));
        if (bytes.size() == 32) {
            SignerKey key;
            std::copy(bytes.begin(), bytes.end(), key.begin());
            keys.push_back(key);
        }
        pos = end;
    }
    return keys;
}

SignatureStatus VerifyPackage(const std::string& packagePath, const std::vector<SignerKey>& keys,
                              uint64_t* payloadSize) {
    UniqueFd fd(open(packagePath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.ok()) {
        return SignatureStatus::IoError;
    }
    // With -1 for the copy, HashPayload reads and hashes without writing anything.
    return Verify(fd.get(), -1, keys, payloadSize).status;
}

SignatureStatus ExtractVerifiedPayload(const std::string& packagePath, const std::string& folder,
                                       const std::vector<SignerKey>& keys, UniqueFd& payload,
                                       int* error) {
    // Emptied first, so that after any failure the caller does not still hold a payload from an
    // earlier call.
    payload.Reset();
    auto fail = [error](IoFailure failure) {
        if (error != nullptr) {
            *error = failure.error;
        }
        return failure.status;
    };
    // Verify tests this as well, but here it saves creating a file for the copy.
    if (keys.empty()) {
        return fail({SignatureStatus::NoKey, 0});
    }
    UniqueFd in(open(packagePath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.ok()) {
        return fail(Failed(false));
    }
    UniqueFd out = CreateUnnamedFile(folder, 0700);
    if (!out.ok()) {
        // Treated as a failure of the writing side, so that a full disk is reported as NoRoom here
        // too.
        return fail(Failed(true));
    }
    if (IoFailure failure = Verify(in.get(), out.get(), keys, nullptr);
        failure.status != SignatureStatus::Valid) {
        return fail(failure);
    }
    // Read and run only: the mode is set explicitly, as the umask may have
    // taken the execute bit. fsync brings out a late write error.
    if (fchmod(out.get(), 0500) != 0 || fsync(out.get()) != 0) {
        return fail(Failed(true));
    }
    // The caller gets a second, read-only descriptor; the writable one closes when `out` goes out
    // of scope at the return.
    UniqueFd readOnly = ReopenReadOnly(out.get());
    if (!readOnly.ok()) {
        return fail(Failed(false));
    }
    payload = std::move(readOnly);
    return SignatureStatus::Valid;
}

std::string GenerateSigningKeyPem() {
    PkeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!key || !bio ||
        PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) !=
            1) {
        return {};
    }
    // `data` points into memory owned by the BIO, so it is copied into the string before the BIO
    // is freed.
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(length));
}

std::string PublicKeyText(const std::string& privateKeyPem) {
    PkeyPtr key = ReadPrivateKey(privateKeyPem);
    unsigned char raw[32];
    size_t length = sizeof raw;
    if (!key || EVP_PKEY_get_raw_public_key(key.get(), raw, &length) != 1 || length != 32) {
        return {};
    }
    // 32 bytes encode to 44 characters, and EVP_EncodeBlock adds a NUL that it leaves out of its
    // count. DecodeKeyText accepts the result as it is.
    unsigned char text[45];
    const int n = EVP_EncodeBlock(text, raw, 32);
    return std::string(reinterpret_cast<char*>(text), static_cast<size_t>(n));
}

bool SignPackage(const std::string& inputPath, const std::string& outputPath,
                 const std::string& privateKeyPem, std::string* error) {
    PkeyPtr key = ReadPrivateKey(privateKeyPem);
    if (!key) {
        SetError(error, "the private key is no Ed25519 key in PEM form");
        return false;
    }
    UniqueFd in(open(inputPath.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!in.ok() || fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        SetError(error, "cannot read the input file");
        return false;
    }
    const auto size = static_cast<uint64_t>(st.st_size);
    // Compares the spelling, not the file: another path to the same file takes the temporary-file
    // route and replaces it by rename. In place, the payload is hashed but not copied, and
    // O_APPEND puts the trailer behind it.
    const bool inPlace = inputPath == outputPath;
    // Next to the output, so that the rename stays within one file system.
    std::string temp = outputPath + ".signing";
    UniqueFd out(
        inPlace ? open(outputPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC)
                : open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 0777));
    unsigned char digest[32];
    if (!out.ok() || HashPayload(in.get(), size, inPlace ? -1 : out.get(), digest).status !=
                         SignatureStatus::Valid) {
        SetError(error, "cannot read the input or write the output");
        if (!inPlace) {
            unlink(temp.c_str());
        }
        return false;
    }
    const auto message = SignedMessage(digest, size);
    unsigned char trailer[kSignatureTrailerSize];
    // Goes in as the room available and comes back as the length written. The signature fills the
    // first 64 bytes of the trailer; size and magic follow at 64 and 72.
    size_t signatureLength = kSignatureSize;
    MdCtxPtr ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), trailer, &signatureLength, message.data(), message.size()) != 1 ||
        signatureLength != kSignatureSize) {
        SetError(error, "signing failed");
        if (!inPlace) {
            unlink(temp.c_str());
        }
        return false;
    }
    PutLittleEndian64(trailer + kSignatureSize, size);
    std::memcpy(trailer + kSignatureSize + 8, kMagic, sizeof kMagic);
    // The rename comes last, so until the trailer is written the output path keeps whatever it
    // held before.
    if (!WriteAll(out.get(), trailer, sizeof trailer) ||
        (!inPlace && rename(temp.c_str(), outputPath.c_str()) != 0)) {
        SetError(error, "cannot write the output");
        if (!inPlace) {
            unlink(temp.c_str());
        }
        return false;
    }
    return true;
}

}  // namespace bd::sys
