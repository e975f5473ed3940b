/*
 * Hashing, key derivation and encryption run on one of two libraries chosen at compile time, while
 * Base64 is written by hand and needs neither. Each branch of WORDGAME_CRYPTO_MBEDTLS defines the
 * same pair of helpers, RunCipher and Cleanse, so Aes256Cbc is written once for both; Md5 and
 * Pbkdf2HmacSha1 branch inside their bodies. In the OpenSSL branch these operations first go
 * through Lib(), which binds the library's functions once, and they give nothing when that failed.
 */
#include "platform/Crypto.h"

// The browser build has no OpenSSL: the same operations come from mbedtls
// there, with the same outputs (the tests' fixed vectors hold for both).
#ifdef WORDGAME_CRYPTO_MBEDTLS
#include <mbedtls/cipher.h>
#include <mbedtls/md.h>
#include <mbedtls/md5.h>
#include <mbedtls/pkcs5.h>
#include <mbedtls/platform_util.h>
#else
#include <openssl/evp.h>
#include <string.h>

#include "engine/Log.h"
#include "platform/SharedLibrary.h"
#endif

#include <algorithm>
#include <memory>

namespace platform {
namespace {

#ifdef WORDGAME_CRYPTO_MBEDTLS

// Runs one whole AES-256-CBC pass with PKCS#7 padding; nothing when mbedtls
// rejects the input (a bad padding) or cannot run the cipher.
std::optional<Bytes> RunCipher(bool encrypt, const uint8_t* key, const uint8_t* iv,
                               std::span<const uint8_t> input) {
    const mbedtls_cipher_info_t* info = mbedtls_cipher_info_from_type(MBEDTLS_CIPHER_AES_256_CBC);
    if (!info) return std::nullopt;
    mbedtls_cipher_context_t ctx;
    mbedtls_cipher_init(&ctx);
    // PKCS#7 adds 1 to 16 bytes when encrypting, so one extra block is always room enough: 16
    // bytes in become 32 out. The vector is cut to the real length afterwards.
    Bytes out(input.size() + 16);
    size_t written = 0;
    const bool ok = mbedtls_cipher_setup(&ctx, info) == 0 &&
                    mbedtls_cipher_setkey(&ctx, key, 256, encrypt ? MBEDTLS_ENCRYPT : MBEDTLS_DECRYPT) == 0 &&
                    mbedtls_cipher_set_padding_mode(&ctx, MBEDTLS_PADDING_PKCS7) == 0 &&
                    mbedtls_cipher_crypt(&ctx, iv, 16, input.data(), input.size(), out.data(), &written) == 0;
    // Reached on failure too, because the chain above only stops early and does not return; the
    // init call makes the context valid to free even if setup failed.
    mbedtls_cipher_free(&ctx);
    if (!ok) return std::nullopt;
    out.resize(written);
    return out;
}

// A plain memset on memory about to die may be dropped by the optimiser; this call is not.
void Cleanse(void* data, size_t size) { mbedtls_platform_zeroize(data, size); }

#else

// libcrypto is opened when the first digest or cipher is made instead of
// being linked: a start that makes none (most of them) does not pay the
// millisecond or so of loading it.
struct Libcrypto {
    // Must be tested before calling through any pointer below, as a failed load leaves them null.
    bool ok = false;
    // decltype takes the signature from the OpenSSL header without using the function, so the
    // types stay in step and nothing has to be linked.
    decltype(&::EVP_CIPHER_CTX_new) cipherCtxNew = nullptr;
    decltype(&::EVP_CIPHER_CTX_free) cipherCtxFree = nullptr;
    decltype(&::EVP_CipherInit_ex) cipherInit = nullptr;
    decltype(&::EVP_CipherUpdate) cipherUpdate = nullptr;
    decltype(&::EVP_CipherFinal_ex) cipherFinal = nullptr;
    decltype(&::EVP_aes_256_cbc) aes256Cbc = nullptr;
    decltype(&::EVP_Digest) digest = nullptr;
    decltype(&::EVP_md5) md5 = nullptr;
    decltype(&::EVP_sha1) sha1 = nullptr;
    decltype(&::PKCS5_PBKDF2_HMAC) pbkdf2 = nullptr;
};

// The static is initialised once, even with several threads calling. A failure is kept as well: it
// is logged the first time, and later calls see ok as false without another attempt.
const Libcrypto& Lib() {
    static const Libcrypto lib = [] {
        Libcrypto c;
        const SharedLibrary module(WORDGAME_LIBCRYPTO);
        if (!module.opened()) {
            engine::Log::Error("The crypto library is not available: " + module.error());
            return c;
        }
        c.ok = module.Bind("EVP_CIPHER_CTX_new", c.cipherCtxNew) &&
               module.Bind("EVP_CIPHER_CTX_free", c.cipherCtxFree) &&
               module.Bind("EVP_CipherInit_ex", c.cipherInit) && module.Bind("EVP_CipherUpdate", c.cipherUpdate) &&
               module.Bind("EVP_CipherFinal_ex", c.cipherFinal) && module.Bind("EVP_aes_256_cbc", c.aes256Cbc) &&
               module.Bind("EVP_Digest", c.digest) && module.Bind("EVP_md5", c.md5) &&
               module.Bind("EVP_sha1", c.sha1) && module.Bind("PKCS5_PBKDF2_HMAC", c.pbkdf2);
        if (!c.ok) engine::Log::Error(std::string("The crypto library ") + WORDGAME_LIBCRYPTO + " lacks a function this program uses");
        return c;
    }();
    return lib;
}

// Runs one whole AES-256-CBC pass; nothing when OpenSSL rejects the input
// or cannot run the cipher.
std::optional<Bytes> RunCipher(bool encrypt, const uint8_t* key, const uint8_t* iv,
                               std::span<const uint8_t> input) {
    const Libcrypto& lib = Lib();
    if (!lib.ok) return std::nullopt;
    auto release = [&lib](EVP_CIPHER_CTX* ctx) { lib.cipherCtxFree(ctx); };
    std::unique_ptr<EVP_CIPHER_CTX, decltype(release)> ctx(lib.cipherCtxNew(), release);
    // No padding mode is set here because PKCS#7 is the default of the EVP ciphers.
    if (!ctx || lib.cipherInit(ctx.get(), lib.aes256Cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    Bytes out(input.size() + 16);
    int written = 0;
    int final = 0;
    // Update writes the whole blocks it can and Final the remainder, so the output length is the
    // sum of both. Encrypting 20 bytes gives 16 + 16. Decrypting those 32 gives 16 from Update,
    // which holds back the last block, and 4 from Final, which checks and strips the padding.
    if (lib.cipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
        lib.cipherFinal(ctx.get(), out.data() + written, &final) != 1)
        return std::nullopt;
    out.resize(static_cast<size_t>(written + final));
    return out;
}

void Cleanse(void* data, size_t size) { explicit_bzero(data, size); }

#endif

// Base64Value below is the inverse of this order; the two must change together.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for '=' too, so Base64Decode has to deal with padding before it asks.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// The MD5 digest of the bytes into digest; false when it cannot be made.
bool Md5(std::string_view data, unsigned char (&digest)[16]) {
#ifdef WORDGAME_CRYPTO_MBEDTLS
    return mbedtls_md5_ret(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest) == 0;
#else
    const Libcrypto& lib = Lib();
    unsigned int size = 0;
    return lib.ok && lib.digest(data.data(), data.size(), digest, &size, lib.md5(), nullptr) == 1 && size == 16;
#endif
}

}  // namespace

std::optional<std::string> Md5Hex(std::string_view data) {
    unsigned char digest[16];
    if (!Md5(data, digest)) return std::nullopt;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(32);
    for (unsigned char byte : digest) {
        // High half first: 0xa7 becomes "a7".
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0x0f];
    }
    return hex;
}

std::optional<Bytes> Pbkdf2HmacSha1(std::string_view password, std::span<const uint8_t> salt, int iterations,
                                    size_t length) {
    // Checked before either library is called, so both builds agree; the cast to unsigned below
    // would turn -1 into over four billion rounds.
    if (iterations < 1) return std::nullopt;
    Bytes out(length);
#ifdef WORDGAME_CRYPTO_MBEDTLS
    mbedtls_md_context_t ctx;
    mbedtls_md_init(&ctx);
    // The final 1 sets the context up for HMAC, which the derivation needs.
    const bool ok = mbedtls_md_setup(&ctx, mbedtls_md_info_from_type(MBEDTLS_MD_SHA1), 1) == 0 &&
                    mbedtls_pkcs5_pbkdf2_hmac(&ctx, reinterpret_cast<const unsigned char*>(password.data()),
                                              password.size(), salt.data(), salt.size(),
                                              static_cast<unsigned int>(iterations),
                                              static_cast<uint32_t>(length), out.data()) == 0;
    mbedtls_md_free(&ctx);
    if (!ok) return std::nullopt;
#else
    const Libcrypto& lib = Lib();
    if (!lib.ok || lib.pbkdf2(password.data(), static_cast<int>(password.size()), salt.data(),
                              static_cast<int>(salt.size()), iterations, lib.sha1(), static_cast<int>(length),
                              out.data()) != 1)
        return std::nullopt;
#endif
    return out;
}

Aes256Cbc::Aes256Cbc(std::span<const uint8_t, kKeySize> key, std::span<const uint8_t, kIvSize> iv) {
    std::copy(key.begin(), key.end(), key_.begin());
    std::copy(iv.begin(), iv.end(), iv_.begin());
}

// Each copy of the object holds its own key and IV and wipes them here.
Aes256Cbc::~Aes256Cbc() {
    Cleanse(key_.data(), key_.size());
    Cleanse(iv_.data(), iv_.size());
}

// Each call starts again from the stored IV, so calls do not depend on each other or on their
// order.
std::optional<Bytes> Aes256Cbc::Encrypt(std::span<const uint8_t> plain) const {
    return RunCipher(true, key_.data(), iv_.data(), plain);
}

std::optional<Bytes> Aes256Cbc::Decrypt(std::span<const uint8_t> cipher) const {
    // Padded cipher text is at least one whole block, so 0 or 20 bytes cannot be valid. Past this
    // test, a result only means that the padding was well formed.
    if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
    return RunCipher(false, key_.data(), iv_.data(), cipher);
}

std::string Base64Encode(std::span<const uint8_t> data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // Three bytes make 24 bits, read as four 6-bit indices: "Man" is 0x4D616E, giving 19, 22,
        // 5, 46, or "TWFu".
        const uint32_t n = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const size_t rest = data.size() - i;
    // One byte left over fills two letters and two bytes fill three, with zero bits at the end:
    // "M" gives "TQ==" and "Ma" gives "TWE=".
    if (rest > 0) {
        uint32_t n = uint32_t{data[i]} << 16;
        if (rest == 2) n |= uint32_t{data[i + 1]} << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
    // Empty text passes and gives empty bytes, not nothing.
    if (text.size() % 4 != 0) return std::nullopt;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int padding = 0;
        uint32_t n = 0;
        for (size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            int v = 0;
            // Padding counts only in the last two places of the last group, so "A===" fails at its
            // second character. v stays 0, and '=' shifts in six zero bits.
            if (c == '=' && last && j >= 2) {
                ++padding;
            } else if (padding > 0 || (v = Base64Value(c)) < 0) {
                return std::nullopt;  // a letter after '=', or not in the alphabet
            }
            n = (n << 6) | static_cast<uint32_t>(v);
        }
        // Bits that the padding leaves unused must be zero.
        if ((padding == 1 && (n & 0xff) != 0) || (padding == 2 && (n & 0xffff) != 0))
            return std::nullopt;
        // "TWE=" leaves n at 0x4D6100 and yields two bytes. "TWF=" would leave 0x40 in the low
        // byte and was refused above, so each byte string has a single accepted spelling.
        out.push_back(static_cast<uint8_t>(n >> 16));
        if (padding < 2) out.push_back(static_cast<uint8_t>(n >> 8));
        if (padding < 1) out.push_back(static_cast<uint8_t>(n));
    }
    return out;
}

}  // namespace platform
