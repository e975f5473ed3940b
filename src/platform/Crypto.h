// Small wrapper over OpenSSL's libcrypto: MD5, PBKDF2-HMAC-SHA1, AES-256-CBC
// with PKCS#7 padding, and Base64 (standard alphabet, with padding). Nothing
// here throws: a step that fails (an algorithm the library lacks, a cipher
// text that does not decrypt) gives nothing.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Bytes = std::vector<uint8_t>;

// MD5 digest of the bytes as 32 lowercase hexadecimal digits.
std::optional<std::string> Md5Hex(std::string_view data);

// `length` bytes of PBKDF2 with HMAC-SHA1.
std::optional<Bytes> Pbkdf2HmacSha1(std::string_view password, std::span<const uint8_t> salt, int iterations,
                                    size_t length);

// AES-256 in CBC mode with PKCS#7 padding, for one key and IV.
class Aes256Cbc {
public:
    static constexpr size_t kKeySize = 32;
    static constexpr size_t kIvSize = 16;

    Aes256Cbc(std::span<const uint8_t, kKeySize> key, std::span<const uint8_t, kIvSize> iv);
    ~Aes256Cbc();
    Aes256Cbc(const Aes256Cbc&) = default;
    Aes256Cbc& operator=(const Aes256Cbc&) = default;

    std::optional<Bytes> Encrypt(std::span<const uint8_t> plain) const;
    // Nothing when the cipher text has a bad length or padding (e.g. wrong key).
    std::optional<Bytes> Decrypt(std::span<const uint8_t> cipher) const;

private:
    std::array<uint8_t, kKeySize> key_;
    std::array<uint8_t, kIvSize> iv_;
};

std::string Base64Encode(std::span<const uint8_t> data);
// Strict: only the standard alphabet, length a multiple of 4, '=' padding
// only at the end and zero unused bits. Anything else gives nothing.
std::optional<Bytes> Base64Decode(std::string_view text);

}  // namespace platform
