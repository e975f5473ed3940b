/*
 * Checks how game progress is kept in the preference store by writing through one layer and
 * reading through another: the Prefs functions, the CPrefStore wrapper, and the raw entries behind
 * engine::Preferences(). Going past the wrapper pins the stored format as well as the round trip.
 * The wrapper's salts and its scrambling, encryption and key-hashing modes are static settings, so
 * a test sets them before its first write, and a scrambled or encrypted value needs the same
 * settings to be read. Rejected data shows up as a default or an empty result plus a captured log
 * message. The last tests pin the crypto and Base64 primitives.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "game/flow/CPrefStore.h"
#include "game/flow/GameRun.h"
#include "game/flow/Prefs.h"
#include "platform/Crypto.h"

using engine::Preferences;

namespace {

using Strings = std::vector<std::string>;

// GoogleTest builds a new fixture object for each test, so log_ captures from before the test body
// until its end. Tests that compare the whole error list once per case clear it themselves.
class PrefsTest : public ::testing::Test {
protected:
    // The salts the fixed vectors below were computed with.
    static void UseTestKeys() {
        // This number is appended to the preference key before the MD5 step, while the byte list
        // on the next line is the PBKDF2 salt. Changing either one invalidates the fixed cipher
        // texts.
        CPrefStore::setSalt(12345);
        CPrefStore::SetEncryptionSalt({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    }
    engine::LogCapture log_;
};

// With both numbers at 0 the current level counts as the last one. Unlocking 3 while the current
// level stays 0 ends that.
TEST_F(PrefsTest, FreshInstallStartsOnLevelZero) {
    EXPECT_EQ(Prefs::CurrentLevel(), 0);
    EXPECT_EQ(Prefs::UnlockedLevel(), 0);
    EXPECT_TRUE(Prefs::IsLastLevel());
    Prefs::SetUnlockedLevel(3);
    EXPECT_FALSE(Prefs::IsLastLevel());
}

TEST_F(PrefsTest, CurrentLevelThroughWrapperHasItsOwnDefault) {
    // The wrapper returns the caller's default and does not store it: the next read still gives 0,
    // the default of Prefs itself.
    EXPECT_EQ(CPrefStore::GetInt(PrefKeys::CURRENT_LEVEL, 1), 1);
    EXPECT_EQ(Prefs::CurrentLevel(), 0);
    Prefs::SetCurrentLevel(7);
    EXPECT_EQ(CPrefStore::GetInt(PrefKeys::CURRENT_LEVEL, 1), 7);
    EXPECT_EQ(Prefs::CurrentLevel(), 7);
}

TEST_F(PrefsTest, AddToNumHintCountsUnderTheLevelKey) {
    Prefs::AddToNumHint(5);
    // The default of -1 tells an absent entry from a stored 0, so a hint counted under a different
    // key would show up here.
    EXPECT_EQ(Preferences().GetInt("numhint_used_5", -1), 1);
    Prefs::AddToNumHint(5);
    EXPECT_EQ(Preferences().GetInt("numhint_used_5", -1), 2);
    EXPECT_EQ(Prefs::GetNumHint(12), 0);
}

TEST_F(PrefsTest, PanWordIndexesArePlainSeparatedText) {
    const std::vector<int32_t> order = {2, 0, 1};
    Prefs::SetPanWordIndexes(12, order);
    EXPECT_EQ(Preferences().GetString("pan_word_indexes_v2_12"), "2|0|1");
    EXPECT_EQ(Prefs::GetPanWordIndexes(12), order);
    EXPECT_TRUE(Prefs::GetPanWordIndexes(13).empty());

    // One bad item voids the whole list. The result is empty rather than {2, 1}, because a
    // shortened order would no longer match its words, and the log names the key.
    Preferences().SetString("pan_word_indexes_v2_12", "2|x|1");
    EXPECT_TRUE(Prefs::GetPanWordIndexes(12).empty());
    EXPECT_TRUE(log_.Contains("pan_word_indexes_v2_12"));
}

TEST_F(PrefsTest, StringArrayFormat) {
    const Strings words = {"CAT", "DOG"};
    Prefs::SetExtraWords(3, words);
    // The header AwMD decodes to the bytes 3, 3, 3: the type byte of a string array, then the
    // lengths of CAT and DOG. The items follow the separator as plain text with nothing between
    // them, so only the lengths can split them again.
    EXPECT_EQ(Preferences().GetString("extra_words_3"), "AwMD|CATDOG");
    EXPECT_EQ(Prefs::GetExtraWords(3), words);
    EXPECT_TRUE(Prefs::GetExtraWords(4).empty());

    // Lengths count UTF-16 code units: é is 1, the emoji 2; items may hold '|'.
    const Strings mixed = {"\xC3\xA9", "\xF0\x9F\x98\x80|", ""};
    Prefs::SetLevelProgress(mixed);
    // The bytes are type 3, then lengths 1, 3 and 0. The second item is 3 long because the emoji
    // takes 2 units and its '|' one more. The empty item survives only as its 0 in the header.
    EXPECT_EQ(Preferences().GetString("level_progress"),
              platform::Base64Encode(std::vector<uint8_t>{3, 1, 3, 0}) + "|\xC3\xA9\xF0\x9F\x98\x80|");
    EXPECT_EQ(Prefs::LevelProgress(), mixed);
    EXPECT_TRUE(log_.Errors().empty());
}

// The text list cannot hold an empty list: clearing the extra words of a
// level, or of the day, removes them instead of keeping the old ones.
TEST_F(PrefsTest, AnEmptyListOfExtraWordsClearsThem) {
    const Strings words = {"CAT", "DOG"};
    Prefs::SetExtraWords(3, words);
    Prefs::SetExtraWords(3, {});
    EXPECT_TRUE(Prefs::GetExtraWords(3).empty());
    EXPECT_FALSE(Preferences().HasKey("extra_words_3"));

    // Storing a list for day 20255, even an empty one, also drops the list of day 20254.
    Prefs::SetDailyExtraWords(20254, words);
    Prefs::SetDailyExtraWords(20255, {});  // the next day starts with none
    EXPECT_TRUE(Prefs::GetDailyExtraWords(20255).empty());
    EXPECT_TRUE(Prefs::GetDailyExtraWords(20254).empty());
    // SetStringArray logs an error for an empty list, so a silent log shows that clearing takes
    // another path than that refused write.
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(PrefsTest, MalformedStringArraysReadAsEmpty) {
    struct Case {
        const char* stored;
        const char* message;
    };
    // The fourth case announces 3 + 3 units but holds 5. The last one is well formed, since BAMD
    // decodes to 4, 3, 3, and fails on its type byte alone, hence the other message.
    const Case cases[] = {
        {"AwM|CATDOG", "Corrupt preference file for list"},   // separator at 3
        {"|CAT", "Corrupt preference file for list"},
        {"AwMDCATDOG", "Corrupt preference file for list"},   // no separator
        {"AwMD|CATDO", "Corrupt preference file for list"},   // items run past the end
        {"A!MD|CATDOG", "Corrupt preference file for list"},  // header not Base64
        {"BAMD|CATDOG", "list is not a string array"},         // type byte 4
    };
    for (const auto& c : cases) {
        log_.Clear();
        Preferences().SetString("list", c.stored);
        EXPECT_TRUE(CPrefStore::GetStringArray("list").empty()) << c.stored;
        // Comparing the full list also proves that a bad value is logged exactly once per read.
        EXPECT_EQ(log_.Errors(), Strings{c.message}) << c.stored;
    }
}

// A length has a single byte in the header, so an item can have at most 255 UTF-16 code units. One
// item over the limit refuses the whole list, and nothing is written.
TEST_F(PrefsTest, RefusedStringArrayWritesKeepThePreviousValue) {
    // Four bytes in UTF-8 but two UTF-16 units: 253 letters plus the emoji make 255 and pass,
    // while 254 make 256 and fail. Counting bytes would refuse both.
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::string tooLong = "Strings cannot be longer than 255 characters when setting list";
    struct Case {
        Strings items;
        const char* message;  // nullptr: accepted
    };
    const Case cases[] = {
        {{}, "The string array cannot have 0 entries when setting list"},
        {{std::string(255, 'a')}, nullptr},
        {{"ok", std::string(256, 'a')}, tooLong.c_str()},
        {{std::string(253, 'a') + emoji}, nullptr},  // 255 code units
        {{std::string(254, 'a') + emoji}, tooLong.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases) << ": " << c.items.size() << " items");
        // Each case starts from a known entry, so a refused write that still touched the store
        // would be seen.
        Preferences().SetString("list", "previous");
        log_.Clear();
        EXPECT_EQ(CPrefStore::SetStringArray("list", c.items), c.message == nullptr);
        if (c.message) {
            EXPECT_EQ(Preferences().GetString("list"), "previous");
            EXPECT_EQ(log_.Errors(), Strings{c.message});
        } else {
            EXPECT_EQ(CPrefStore::GetStringArray("list"), c.items);
            EXPECT_TRUE(log_.Errors().empty());
        }
    }
}

TEST_F(PrefsTest, EncryptedCoinsAreBase64CipherText) {
    CPrefStore::useRijndael(true);
    CPrefStore::SetInt(PrefKeys::CURRENCY, 250);
    EXPECT_EQ(CPrefStore::GetInt(PrefKeys::CURRENCY), 250);
    CPrefStore::useRijndael(false);

    // The store's own read returns the default it was given when the entry is text, here -1.
    EXPECT_EQ(Preferences().GetInt("coins", -1), -1);  // not an integer entry
    const std::string stored = Preferences().GetString("coins");
    const auto cipher = platform::Base64Decode(stored);
    ASSERT_TRUE(cipher.has_value()) << stored;
    // "250" is 6 bytes in UTF-16LE, which padding fills up to one AES block of 16.
    EXPECT_EQ(cipher->size(), 16u);
    // The wrapper's default 7 stands for an absent key only. The key exists here, so the
    // unreadable text gives 0 instead.
    EXPECT_EQ(CPrefStore::GetInt(PrefKeys::CURRENCY, 7), 0);  // mode off: store's int read of text
    EXPECT_TRUE(CPrefStore::HasKey(PrefKeys::CURRENCY));
}

// Computed with the openssl tool and Python's hashlib: password =
// md5("<key>12345"), key and IV = PBKDF2-HMAC-SHA1(password, 01..0d, 1000,
// 48 bytes), openssl enc -aes-256-cbc over the UTF-16LE text, Base64.
TEST_F(PrefsTest, EncryptionMatchesFixedVectors) {
    // The 48 derived bytes split into a 32-byte key and a 16-byte IV. The preference key is part
    // of the password, so equal values under different keys get different cipher texts.
    UseTestKeys();
    CPrefStore::useRijndael(true);
    CPrefStore::SetInt("coins", 250);
    const std::string name = "Zo\xC3\xAB \xF0\x9F\x98\x80";
    CPrefStore::SetString("player", name);
    EXPECT_EQ(Preferences().GetString("coins"), "07bsnzEk/w6DR4lSDrDT7A==");
    EXPECT_EQ(Preferences().GetString("player"), "xZOiHgvAwKbs0YSuiEufNw==");
    EXPECT_EQ(CPrefStore::GetString("player"), name);

    CPrefStore::setSalt(12346);  // another password: the value cannot be read
    // Unlike a read with encryption switched off, a failed decryption gives the caller's default.
    EXPECT_EQ(CPrefStore::GetInt("coins", 9), 9);
    EXPECT_TRUE(log_.Contains("Cannot decrypt the stored value of coins"));
}

TEST_F(PrefsTest, EncryptedIntegerThatDoesNotParseReadsAsDefault) {
    UseTestKeys();
    CPrefStore::useRijndael(true);
    // SetString encrypts under the same key as SetInt would, so decryption succeeds and the parse
    // fails. The whole text must be a number: the leading 12 is not used.
    CPrefStore::SetString("coins", "12x");
    EXPECT_EQ(CPrefStore::GetInt("coins", 7), 7);
    EXPECT_EQ(log_.Errors(), Strings{"The stored value of coins is not an integer"});
}

TEST_F(PrefsTest, ScrambledValuesRoundTripInEveryMode) {
    // Scrambling adds an offset before the XOR. Whenever that offset is not 0, one of the two
    // limits runs past the 32-bit range, and reading must still undo it.
    const int32_t ints[] = {0, -1, 250, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max()};
    const std::string texts[] = {"", "hello", "Zo\xC3\xAB \xF0\x9F\x98\x80"};
    struct Mode {
        bool xorOn, rijndael, hashKey;
    };
    for (const Mode mode : {Mode{true, false, false}, Mode{true, true, false}, Mode{true, true, true},
                            Mode{false, false, true}}) {
        GameRun run;  // each mode from a fresh store and the wrapper's defaults
        CPrefStore::useXor(mode.xorOn);
        CPrefStore::useRijndael(mode.rijndael);
        CPrefStore::useHashKey(mode.hashKey);
        for (const int32_t v : ints) {
            CPrefStore::SetInt("int", v);
            EXPECT_EQ(CPrefStore::GetInt("int"), v);
        }
        for (const auto& t : texts) {
            CPrefStore::SetString("text", t);
            EXPECT_EQ(CPrefStore::GetString("text"), t);
        }
        CPrefStore::SetLong("long", std::numeric_limits<int64_t>::min());
        EXPECT_EQ(CPrefStore::GetLong("long"), std::numeric_limits<int64_t>::min());
        CPrefStore::SetFloat("float", 0.1f);
        // Exact comparison is intended: the float must come back bit for bit, without a rounding
        // step through decimal text.
        EXPECT_EQ(CPrefStore::GetFloat("float"), 0.1f);
        CPrefStore::SetBool("bool", false);
        // The default is the opposite of the stored value, so a lost entry cannot pass as false.
        EXPECT_FALSE(CPrefStore::GetBool("bool", true));
        const Strings list = {"CAT", "DOG"};
        CPrefStore::SetStringArray("list", list);
        EXPECT_EQ(CPrefStore::GetStringArray("list"), list);
        // With hashing on, the plain key must be absent; with it off, it must be present.
        EXPECT_EQ(Preferences().HasKey("int"), !mode.hashKey);
        EXPECT_TRUE(log_.Errors().empty());
    }
}

TEST_F(PrefsTest, ScrambledValuesMatchHandComputedOnes) {
    // Key "ab", salt 100: x = 97 + 98 + 100 = 295, p = 295 & 590 = 6.
    CPrefStore::setSalt(100);
    CPrefStore::useXor(true);
    // Reading reverses the steps: 311 ^ 295 = 16, and 16 - 6 = 10.
    CPrefStore::SetInt("ab", 10);
    EXPECT_EQ(Preferences().GetInt("ab"), 311);  // (10 + 6) ^ 295
    CPrefStore::SetString("ab", "A");
    EXPECT_EQ(Preferences().GetString("ab"), "\xC5\xA0");  // (65 + 6) ^ 295 = U+0160
}

TEST_F(PrefsTest, HashedKeysAreMd5OfTheKey) {
    EXPECT_EQ(CPrefStore::hashSum(""), "d41d8cd98f00b204e9800998ecf8427e");
    CPrefStore::useHashKey(true);
    CPrefStore::SetInt("level", 3);
    EXPECT_EQ(Preferences().GetInt("c9e9a848920877e76685b2e4e76de38d"), 3);
    EXPECT_TRUE(CPrefStore::HasKey("level"));
    // DeleteKey has to hash the name as SetInt did. The empty entry list then proves that no copy
    // was left under the plain key either.
    CPrefStore::DeleteKey("level");
    EXPECT_TRUE(Preferences().Entries().empty());
}

TEST_F(PrefsTest, DoublesAreStoredAsShortestTextUnderThePlainKey) {
    CPrefStore::useXor(true);  // never applies to doubles
    CPrefStore::useHashKey(true);
    for (const double v : {0.1, 1e300, -2.5, 1709618828.25}) {
        CPrefStore::SetDouble("t", v);
        EXPECT_EQ(CPrefStore::GetDouble("t"), v);
    }
    // Relies on the loop above ending with 1709618828.25, the value still stored under "t".
    // Finding it there also shows that the key was not hashed.
    EXPECT_EQ(Preferences().GetString("t"), "1709618828.25");
    EXPECT_EQ(CPrefStore::GetDouble("absent", 4.5), 4.5);
    // Empty text counts as 0.0 without a log message, while text that is no number gives the
    // default and logs one error.
    Preferences().SetString("t", "");
    EXPECT_EQ(CPrefStore::GetDouble("t", 4.5), 0.0);
    Preferences().SetString("t", "soon");
    EXPECT_EQ(CPrefStore::GetDouble("t", 4.5), 4.5);
    EXPECT_EQ(log_.Errors(), Strings{"The stored value of t is not a number"});
}

TEST_F(PrefsTest, BoolIsOneAndOtherwiseDefaultWhenAbsent) {
    EXPECT_TRUE(CPrefStore::GetBool("b", true));
    // Only a stored 1 reads as true. The 2 gives false although the default is true, since the
    // default applies to an absent key.
    CPrefStore::SetInt("b", 2);
    EXPECT_FALSE(CPrefStore::GetBool("b", true));
    CPrefStore::SetBool("b", true);
    EXPECT_EQ(Preferences().GetInt("b"), 1);
}

// Published vectors: the native build (OpenSSL) and the browser build
// (mbedtls) must both give these.
std::vector<uint8_t> FromHex(std::string_view hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

TEST(CryptoTest, PrimitivesMatchPublishedVectors) {
    EXPECT_EQ(platform::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(platform::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    const std::string salt = "salt";
    const std::span<const uint8_t> saltBytes(reinterpret_cast<const uint8_t*>(salt.data()), salt.size());
    EXPECT_EQ(platform::Pbkdf2HmacSha1("password", saltBytes, 1, 20), FromHex("0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"));
    EXPECT_EQ(platform::Pbkdf2HmacSha1("password", saltBytes, 4096, 20),
              FromHex("4b007901b765489abead49d926f721d065a429c1"));
    // Zero iterations are refused with nullopt instead of yielding a weak key.
    EXPECT_EQ(platform::Pbkdf2HmacSha1("password", saltBytes, 0, 20), std::nullopt);

    // AES-256-CBC, the first block of the NIST example; PKCS#7 adds a whole
    // block of padding to a block-sized input.
    const auto key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const auto iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const auto plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
    // The fixed-size spans need exactly 32 key bytes and 16 IV bytes behind them; both vectors
    // outlive the cipher object.
    const platform::Aes256Cbc aes(std::span<const uint8_t, 32>(key.data(), 32), std::span<const uint8_t, 16>(iv.data(), 16));
    const auto cipher = aes.Encrypt(plain);
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), 32u);
    EXPECT_EQ(std::vector<uint8_t>(cipher->begin(), cipher->begin() + 16), FromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"));
    EXPECT_EQ(aes.Decrypt(*cipher), plain);
    // Empty input still produces one full block of padding. A failed encryption would give size 0
    // here.
    EXPECT_EQ(aes.Encrypt({}).value_or(std::vector<uint8_t>{}).size(), 16u);
    // A cut or a flipped last block no longer ends in valid padding.
    EXPECT_EQ(aes.Decrypt(std::span<const uint8_t>(cipher->data(), 15)), std::nullopt);
    auto flipped = *cipher;
    // Byte 16 is the first of the second block, the one holding the padding. In CBC one changed
    // bit garbles the whole decrypted block.
    flipped[16] ^= 0x01;
    EXPECT_EQ(aes.Decrypt(flipped), std::nullopt);
}

TEST(CryptoTest, Base64DecodeIsStrict) {
    struct Case {
        const char* text;
        std::optional<std::vector<uint8_t>> bytes;
    };
    // In "Ax==" the x is 49, binary 110001, so after the byte 3 the bits 0001 remain, while the w
    // of "Aw==" leaves 0000. Accepting both would give one byte two spellings.
    const Case cases[] = {
        {"", std::vector<uint8_t>{}},
        {"AwMD", std::vector<uint8_t>{3, 3, 3}},
        {"Aw==", std::vector<uint8_t>{3}},
        {"AwM=", std::vector<uint8_t>{3, 3}},
        {"+/8=", std::vector<uint8_t>{0xfb, 0xff}},
        {"Aw=", std::nullopt},    // length
        {"A===", std::nullopt},   // too much padding
        {"Aw=A", std::nullopt},   // data after padding
        {"Aw==AwMD", std::nullopt},
        {"Ax==", std::nullopt},   // unused bits set
        {"Aw-_", std::nullopt},   // URL alphabet
        {"Aw M", std::nullopt},
    };
    // Comparing optionals keeps the valid empty result for "" apart from the nullopt of a refusal.
    for (const auto& c : cases) EXPECT_EQ(platform::Base64Decode(c.text), c.bytes) << c.text;
    EXPECT_EQ(platform::Base64Encode(std::vector<uint8_t>{0xfb, 0xff}), "+/8=");
}

}  // namespace
