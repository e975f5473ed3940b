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
    static void useXor(bool use);
    static void useHashKey(bool use);
    // Built-in keys, set from the game configuration at start-up. Data stored
    // with one value can only be read back with the same value.
    static void setSalt(int32_t s);
    static void SetEncryptionSalt(const EncryptionSalt& s);
    // Switches off, built-in default keys, caches emptied.
    static void RestoreDefaults();

    // MD5 of the UTF-8 bytes as 32 lowercase hexadecimal digits.
    static std::string hashSum(std::string_view text);

private:
    static std::string StoredKey(std::string_view key);
    static int32_t XorOperand(std::string_view key);
    static const platform::Aes256Cbc& CipherFor(std::string_view storedKey);
    static std::string Encrypt(std::string_view storedKey, std::u16string_view plain);
    static bool Decrypt(std::string_view key, std::string_view storedKey, std::u16string& plain);

    static std::map<std::string, std::string, std::less<>> keyHashs;
    static std::map<std::string, int32_t, std::less<>> xorOperands;
    static std::map<std::string, platform::Aes256Cbc, std::less<>> ciphers;  // by password
    static int32_t salt;
    static EncryptionSalt encryptionSalt;
    static bool _useRijndael;
    static bool _useHashKey;
    static bool _useXor;
};
