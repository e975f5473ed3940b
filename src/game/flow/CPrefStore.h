// The game's preference wrapper over engine::Preferences(): typed values,
// optional key hashing, value scrambling and encryption, and the text-list
// ("string array") value format. All state is process-wide.
//
// Text is UTF-8 in and out; wherever lengths or code units matter (text-list
// item lengths, scrambling, the encrypted bytes) they are UTF-16 code units.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Crypto.h"

class CPrefStore {
public:
    CPrefStore() = delete;

    using EncryptionSalt = std::array<uint8_t, 13>;

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();

    // With encryption on, a stored value that cannot be decrypted is first
    // kept under "<key>.unreadable.<YYYYmmdd-HHMMSS>", then replaced; a value
    // that cannot be encrypted is not written (logged).
    static void SetInt(std::string_view key, int32_t val);
    // A stored value that cannot be decrypted or parsed is logged and read
    // as the default.
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetString(std::string_view key, std::string_view val);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetLong(std::string_view key, int64_t val);
    static int64_t GetLong(std::string_view key, int64_t defaultValue = 0);
    static void SetFloat(std::string_view key, float val);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    // Doubles bypass hashing, scrambling and encryption: the shortest text
    // that reads back to the same value, under the key itself.
    static void SetDouble(std::string_view key, double value);
    static double GetDouble(std::string_view key, double defaultValue = 0.0);

    // Text list: Base64(type byte 3, one UTF-16 length byte per item) + "|" +
    // the items joined. Refuses (logs, keeps the previous value, returns
    // false) an empty list or an item longer than 255 UTF-16 code units.
    static bool SetStringArray(std::string_view key, std::span<const std::string> items);
    // A missing or malformed value reads as the empty list (malformed: logged).
    static std::vector<std::string> GetStringArray(std::string_view key);

    static void useRijndael(bool use);
    // Encryption on (or off) for the life of the scope, then back to what it
    // was, also when the scope is left by an exception.
    class RijndaelScope {
    public:
        explicit RijndaelScope(bool use = true) : previous_(_useRijndael) { _useRijndael = use; }
        ~RijndaelScope() { _useRijndael = previous_; }
        RijndaelScope(const RijndaelScope&) = delete;
        RijndaelScope& operator=(const RijndaelScope&) = delete;

    private:
        bool previous_;
    };
    static void useXor(bool use);
    static void useHashKey(bool use);
    // The keys mixed into scrambling and encryption. Data stored with one
    // value can only be read back with the same value, so the game keeps the
    // built-in ones; tests set others.
    static void setSalt(int32_t s);
    static void SetEncryptionSalt(const EncryptionSalt& s);
    // Switches off, built-in default keys, caches emptied.
    static void RestoreDefaults();

    // MD5 of the UTF-8 bytes as 32 lowercase hexadecimal digits (empty, and
    // logged, if the crypto library cannot compute it).
    static std::string hashSum(std::string_view text);

private:
    static std::string StoredKey(std::string_view key);
    static int32_t XorOperand(std::string_view key);
    static const platform::Aes256Cbc* CipherFor(std::string_view storedKey);
    static std::optional<std::string> Encrypt(std::string_view storedKey, std::u16string_view plain);
    static bool Decrypt(std::string_view key, std::string_view storedKey, std::u16string& plain);
    static std::optional<std::u16string> DecryptText(std::string_view storedKey, std::string_view cipherText);
    // Before an encrypted write: a stored value that does not decrypt goes
    // to a side key, so the write does not destroy it.
    static void KeepUnreadable(std::string_view storedKey);
    static void WriteEncrypted(std::string_view key, const std::string& storedKey, std::u16string_view plain);

    static std::map<std::string, std::string, std::less<>> keyHashs;
    static std::map<std::string, int32_t, std::less<>> xorOperands;
    static std::map<std::string, platform::Aes256Cbc, std::less<>> ciphers;  // by password
    static int32_t salt;
    static EncryptionSalt encryptionSalt;
    static bool _useRijndael;
    static bool _useHashKey;
    static bool _useXor;
};
