/*
 * Keeps typed preferences in the engine's preference store, optionally hashing the key names,
 * scrambling the values with an operand per key, and encrypting them with AES. Three static
 * switches choose these steps: writing scrambles first and encrypts second, and reading undoes
 * that in reverse order. Longs, floats and string arrays become text and take the path of
 * SetString and GetString, while booleans take that of the integers. Hashes, operands and ciphers
 * are cached, and the setters drop what a new setting outdates. A stored value must be read under
 * the same switches and salts it was written with.
 */
#include "game/flow/CPrefStore.h"

#include <charconv>
#include <optional>
#include <system_error>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Utf8.h"
#include "engine/WallClock.h"

namespace {

// Built-in defaults of the two keys; stored data depends on them, so they
// never change between builds. The game configuration may replace them.
constexpr int32_t kDefaultSalt = 0x3C5A1E97;
constexpr CPrefStore::EncryptionSalt kDefaultEncryptionSalt = {
    0x8d, 0x21, 0x5e, 0xc4, 0x37, 0xa9, 0x0b, 0x6f, 0xe2, 0x14, 0x93, 0x58, 0xcd};
// Part of the key derivation: with another count the derived key and IV differ, and values already
// encrypted no longer decrypt.
constexpr int kKeyDerivationRounds = 1000;
// First header byte of a stored string array; GetStringArray refuses any other value there.
constexpr uint8_t kStringArrayTag = 3;
// Each item's length is stored in a single header byte, which holds at most 255.
constexpr size_t kMaxItemLength = 255;
constexpr char16_t kReplacement = 0xFFFD;

// UTF-8 to UTF-16. Encoded surrogate code points (ED A0..BF ..) decode to
// single code units, so any UTF-16 sequence, including the lone surrogates
// that scrambling can produce, survives a trip through ToUtf8 and back.
// Invalid bytes become U+FFFD.
std::u16string ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<uint8_t>(s[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        size_t length = 0;
        uint32_t cp = 0;
        // Smallest code point that needs this many bytes. It rejects overlong forms: C0 80 decodes
        // to 0, which is below 0x80, so it is not accepted as a second spelling of NUL.
        uint32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) length = 2, cp = lead & 0x1F, minimum = 0x80;
        else if ((lead & 0xF0) == 0xE0) length = 3, cp = lead & 0x0F, minimum = 0x800;
        else if ((lead & 0xF8) == 0xF0) length = 4, cp = lead & 0x07, minimum = 0x10000;
        // The length is tested against the end of the text first, so the loop below does not read
        // past it. A stray continuation byte matches no lead pattern and leaves length at 0.
        bool valid = length != 0 && i + length <= s.size();
        for (size_t j = 1; valid && j < length; ++j) {
            const auto next = static_cast<uint8_t>(s[i + j]);
            valid = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!valid || cp < minimum || cp > 0x10FFFF) {
            out += kReplacement;
            // Only one byte is skipped, so decoding picks up again at the next possible lead byte.
            // A cut-off E2 82 therefore gives two replacement characters.
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose
            // top bits 0x3D give D83D and whose low ten bits 0x200 give DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += length;
    }
    return out;
}

// UTF-16 to UTF-8; surrogate pairs become one 4-byte sequence, a lone
// surrogate its own 3-byte sequence.
std::string ToUtf8(std::u16string_view u) {
    std::string out;
    out.reserve(u.size());
    for (size_t i = 0; i < u.size(); ++i) {
        uint32_t cp = u[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 &&
            u[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            // The low surrogate has been used up by the pair, so the loop must not visit it again.
            ++i;
        }
        engine::utf8::AppendAny(out, cp);
    }
    return out;
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be the number: "12a", an empty text and a value out of range for T all
    // give nullopt.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Shortest text that reads back to the same value.
template <class T>
std::string NumberText(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Scrambling of one value with operand x: (v + p) XOR x on the way in,
// (x XOR v) - p on the way out, p = x AND (x << 1); int32 arithmetic, wrapping.
uint32_t PlusOperand(int32_t x) {
    // Worked in unsigned arithmetic, where wrapping is well defined; signed overflow would not be.
    const auto ux = static_cast<uint32_t>(x);
    return ux & (ux << 1);
}
// With x = 6 the operand p is 6 AND 12 = 4, so 5 becomes (5 + 4) XOR 6 = 15. Unscramble takes 15
// XOR 6 = 9, less 4, back to 5.
uint32_t Scramble(uint32_t v, int32_t x) { return (v + PlusOperand(x)) ^ static_cast<uint32_t>(x); }
uint32_t Unscramble(uint32_t v, int32_t x) { return (static_cast<uint32_t>(x) ^ v) - PlusOperand(x); }

engine::PreferenceStore& Store() { return engine::Preferences(); }

}  // namespace

// From plain key to its hash. It depends on the key text alone, so a change of salt or switch
// leaves it valid.
std::map<std::string, std::string, std::less<>> CPrefStore::keyHashs;
// From plain key to operand. An operand is computed from the stored key and the salt, so a change
// to either must clear this map.
std::map<std::string, int32_t, std::less<>> CPrefStore::xorOperands;
// Keyed by the derived password, which already includes the integer salt; only a new encryption
// salt makes the entries stale.
std::map<std::string, platform::Aes256Cbc, std::less<>> CPrefStore::ciphers;
int32_t CPrefStore::salt = kDefaultSalt;
CPrefStore::EncryptionSalt CPrefStore::encryptionSalt = kDefaultEncryptionSalt;
bool CPrefStore::_useRijndael = false;
bool CPrefStore::_useHashKey = false;
bool CPrefStore::_useXor = false;

std::string CPrefStore::hashSum(std::string_view text) {
    if (auto hex = platform::Md5Hex(text)) return std::move(*hex);
    // The empty string returned here signals failure; CipherFor tests for it and gives no cipher.
    engine::Log::Error("MD5 is not available from the crypto library");
    return {};
}

std::string CPrefStore::StoredKey(std::string_view key) {
    // Without hashing, the key goes into the store as it is. Entries written under one setting are
    // not found under the other.
    if (!_useHashKey) return std::string(key);
    auto it = keyHashs.find(key);
    if (it == keyHashs.end()) it = keyHashs.emplace(std::string(key), hashSum(key)).first;
    return it->second;
}

int32_t CPrefStore::XorOperand(std::string_view key) {
    auto it = xorOperands.find(key);
    if (it == xorOperands.end()) {
        // The operand is the sum of the stored key's UTF-16 units plus the salt, modulo 2^32. For
        // the stored key "ab" that is 97 + 98 = 195 plus the salt.
        uint32_t sum = 0;
        for (const char16_t unit : ToUtf16(StoredKey(key))) sum += unit;
        sum += static_cast<uint32_t>(salt);
        it = xorOperands.emplace(std::string(key), static_cast<int32_t>(sum)).first;
    }
    return it->second;
}

const platform::Aes256Cbc* CPrefStore::CipherFor(std::string_view storedKey) {
    // Each stored key gets its own password, made from the key followed by the salt in decimal.
    const std::string password = hashSum(std::string(storedKey) + std::to_string(salt));
    if (password.empty()) return nullptr;
    auto it = ciphers.find(password);
    if (it == ciphers.end()) {
        // One derivation supplies both secrets: the first kKeySize bytes become the key and the
        // next kIvSize bytes the IV. The rounds make this slow, which is why the finished cipher
        // is cached.
        const auto derived = platform::Pbkdf2HmacSha1(password, encryptionSalt, kKeyDerivationRounds,
                                                      platform::Aes256Cbc::kKeySize + platform::Aes256Cbc::kIvSize);
        if (!derived) {
            engine::Log::Error("PBKDF2 is not available from the crypto library");
            return nullptr;
        }
        const std::span<const uint8_t> bytes(*derived);
        it = ciphers
                 .emplace(password, platform::Aes256Cbc(
                                        bytes.first<platform::Aes256Cbc::kKeySize>(),
                                        bytes.subspan<platform::Aes256Cbc::kKeySize, platform::Aes256Cbc::kIvSize>()))
                 .first;
    }
    // Map nodes do not move when others are added, so the pointer holds until the ciphers map is
    // cleared by SetEncryptionSalt or RestoreDefaults.
    return &it->second;
}

std::optional<std::string> CPrefStore::Encrypt(std::string_view storedKey, std::u16string_view plain) {
    platform::Bytes bytes;
    bytes.reserve(plain.size() * 2);
    for (const char16_t unit : plain) {
        // Low byte first, whatever the machine's own byte order: 'A' becomes 41 00. DecryptText
        // puts the units together in the same order.
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    const platform::Aes256Cbc* cipher = CipherFor(storedKey);
    const auto encrypted = cipher ? cipher->Encrypt(bytes) : std::nullopt;
    if (!encrypted) return std::nullopt;
    return platform::Base64Encode(*encrypted);
}

std::optional<std::u16string> CPrefStore::DecryptText(std::string_view storedKey, std::string_view cipherText) {
    const auto decoded = platform::Base64Decode(cipherText);
    const platform::Aes256Cbc* cipher = decoded ? CipherFor(storedKey) : nullptr;
    const auto bytes = cipher ? cipher->Decrypt(*decoded) : std::nullopt;
    // Each UTF-16 unit takes two bytes, so an odd count cannot have come from Encrypt.
    if (!bytes || bytes->size() % 2 != 0) return std::nullopt;
    std::u16string plain;
    plain.reserve(bytes->size() / 2);
    for (size_t i = 0; i < bytes->size(); i += 2)
        plain += static_cast<char16_t>((*bytes)[i] | ((*bytes)[i + 1] << 8));
    return plain;
}

bool CPrefStore::Decrypt(std::string_view key, std::string_view storedKey, std::u16string& plain) {
    // On failure plain is left as it was, and the callers return their default.
    auto text = DecryptText(storedKey, Store().GetString(storedKey));
    if (!text) {
        engine::Log::Error("Cannot decrypt the stored value of " + std::string(key));
        return false;
    }
    plain = std::move(*text);
    return true;
}

void CPrefStore::KeepUnreadable(std::string_view storedKey) {
    // Looks at what is about to be overwritten and copies it to a side key if it does not decrypt
    // under the current settings. An entry that is not text, such as an integer stored while
    // encryption was off, is copied too.
    const auto entry = Store().Find(storedKey);
    if (!entry) return;
    if (entry->type == engine::PreferenceStore::ValueType::Text && DecryptText(storedKey, entry->value)) return;
    const std::string base = std::string(storedKey) + ".unreadable." + engine::WallClock::Stamp();
    std::string side = base;
    // A second copy under the same stamp gets ".1", then ".2", so an earlier copy is not
    // overwritten.
    for (int n = 1; Store().HasKey(side); ++n) side = base + "." + std::to_string(n);
    Store().SetString(side, entry->value);
    engine::Log::Error("The stored value of " + std::string(storedKey) +
                       " cannot be decrypted; it is kept under " + side + " before being replaced");
}

void CPrefStore::WriteEncrypted(std::string_view key, const std::string& storedKey, std::u16string_view plain) {
    // Encryption comes before anything is changed in the store, so a failure leaves the old value
    // in place. The old value must then be set aside before SetString replaces it.
    auto encrypted = Encrypt(storedKey, plain);
    if (!encrypted) {
        engine::Log::Error("Cannot encrypt the value of " + std::string(key) + "; the stored value is kept");
        return;
    }
    KeepUnreadable(storedKey);
    Store().SetString(storedKey, *encrypted);
}

bool CPrefStore::HasKey(std::string_view key) { return Store().HasKey(StoredKey(key)); }
void CPrefStore::DeleteKey(std::string_view key) { Store().DeleteKey(StoredKey(key)); }
// Empties the whole engine store, including entries that were not written through this class.
void CPrefStore::DeleteAll() { Store().DeleteAll(); }
bool CPrefStore::Save() { return Store().Save(); }

void CPrefStore::SetInt(std::string_view key, int32_t val) {
    const std::string k = StoredKey(key);
    // Scrambling works on the number itself, before it becomes decimal text for encryption; GetInt
    // therefore parses first and unscrambles last.
    if (_useXor) val = static_cast<int32_t>(Scramble(static_cast<uint32_t>(val), XorOperand(key)));
    if (_useRijndael) WriteEncrypted(key, k, ToUtf16(std::to_string(val)));
    else Store().SetInt(k, val);
}

int32_t CPrefStore::GetInt(std::string_view key, int32_t defaultValue) {
    const std::string k = StoredKey(key);
    // Checked up front because the plain read below uses 0 as its fallback, and unscrambling that
    // 0 would yield a meaningless number instead of the default.
    if (!Store().HasKey(k)) return defaultValue;
    int32_t v = 0;
    if (_useRijndael) {
        std::u16string plain;
        if (!Decrypt(key, k, plain)) return defaultValue;
        const auto parsed = ParseNumber<int32_t>(ToUtf8(plain));
        if (!parsed) {
            engine::Log::Error("The stored value of " + std::string(key) + " is not an integer");
            return defaultValue;
        }
        v = *parsed;
    } else {
        v = Store().GetInt(k, 0);
    }
    if (_useXor) v = static_cast<int32_t>(Unscramble(static_cast<uint32_t>(v), XorOperand(key)));
    return v;
}

void CPrefStore::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

bool CPrefStore::GetBool(std::string_view key, bool defaultValue) {
    // Any stored integer other than 1 reads as false; defaultValue applies only when the key is
    // missing.
    return HasKey(key) ? GetInt(key) == 1 : defaultValue;
}

void CPrefStore::SetString(std::string_view key, std::string_view val) {
    const std::string k = StoredKey(key);
    // With both switches off the bytes are stored untouched. Otherwise the text goes through
    // UTF-16, and invalid UTF-8 comes back as U+FFFD.
    if (!_useXor && !_useRijndael) {
        Store().SetString(k, val);
        return;
    }
    std::u16string units = ToUtf16(val);
    if (_useXor) {
        const int32_t x = XorOperand(key);
        // Only the low 16 bits are kept, so each unit stays one unit. Addition, subtraction and
        // XOR carry nothing from high bits down to low ones, so unscrambling the low half alone
        // still gives the original unit.
        for (char16_t& c : units) c = static_cast<char16_t>(Scramble(c, x) & 0xFFFF);
    }
    // Scrambled units may include lone surrogates, which ToUtf8 writes as three bytes each and
    // ToUtf16 reads back unchanged.
    if (_useRijndael) WriteEncrypted(key, k, units);
    else Store().SetString(k, ToUtf8(units));
}

std::string CPrefStore::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string k = StoredKey(key);
    if (!Store().HasKey(k)) return std::string(defaultValue);
    if (!_useXor && !_useRijndael) return Store().GetString(k);
    std::u16string units;
    // Fetches the units exactly as SetString left them, still scrambled if that switch is on; the
    // step below then undoes it.
    if (_useRijndael) {
        if (!Decrypt(key, k, units)) return std::string(defaultValue);
    } else {
        units = ToUtf16(Store().GetString(k));
    }
    if (_useXor) {
        const int32_t x = XorOperand(key);
        for (char16_t& c : units) c = static_cast<char16_t>(Unscramble(c, x) & 0xFFFF);
    }
    return ToUtf8(units);
}

// Stored as decimal text, so scrambling applies to each character and not to the number as in
// SetInt.
void CPrefStore::SetLong(std::string_view key, int64_t val) { SetString(key, std::to_string(val)); }

int64_t CPrefStore::GetLong(std::string_view key, int64_t defaultValue) {
    // The default travels as text too, so a missing key parses straight back to it; the error
    // below is reached only when the text found is not a whole int64.
    if (const auto v = ParseNumber<int64_t>(GetString(key, std::to_string(defaultValue)))) return *v;
    engine::Log::Error("The stored value of " + std::string(key) + " is not an integer");
    return defaultValue;
}

void CPrefStore::SetFloat(std::string_view key, float val) { SetString(key, NumberText(val)); }

float CPrefStore::GetFloat(std::string_view key, float defaultValue) {
    // NumberText gives text that reads back to the same float, so the default returns unchanged
    // when the key is missing.
    if (const auto v = ParseNumber<float>(GetString(key, NumberText(defaultValue)))) return *v;
    engine::Log::Error("The stored value of " + std::string(key) + " is not a number");
    return defaultValue;
}

void CPrefStore::SetDouble(std::string_view key, double value) {
    Store().SetString(key, NumberText(value));
}

double CPrefStore::GetDouble(std::string_view key, double defaultValue) {
    const std::string text = Store().GetString(key, NumberText(defaultValue));
    // An entry that exists but is empty counts as 0; parsing it would fail and give the default
    // instead.
    if (text.empty()) return 0.0;
    if (const auto v = ParseNumber<double>(text)) return *v;
    engine::Log::Error("The stored value of " + std::string(key) + " is not a number");
    return defaultValue;
}

bool CPrefStore::SetStringArray(std::string_view key, std::span<const std::string> items) {
    // An empty list is refused and whatever is already stored under the key stays.
    if (items.empty()) {
        engine::Log::Error("The string array cannot have 0 entries when setting " + std::string(key));
        return false;
    }
    platform::Bytes header;
    header.reserve(items.size() + 1);
    header.push_back(kStringArrayTag);
    std::string body;
    for (const std::string& item : items) {
        // Counted in UTF-16 units because GetStringArray cuts the text in those units: "é" is two
        // bytes in UTF-8 but has length 1.
        const size_t length = ToUtf16(item).size();
        if (length > kMaxItemLength) {
            engine::Log::Error("Strings cannot be longer than 255 characters when setting " +
                               std::string(key));
            return false;
        }
        header.push_back(static_cast<uint8_t>(length));
        body += item;
    }
    // The items "cat" and "no" give the header bytes 3, 3, 2, so the stored text is "AwMC|catno".
    // This is the only write, so an item that is too long has returned earlier and nothing is
    // saved.
    SetString(key, platform::Base64Encode(header) + "|" + body);
    return true;
}

std::vector<std::string> CPrefStore::GetStringArray(std::string_view key) {
    if (!HasKey(key)) return {};
    const std::u16string text = ToUtf16(GetString(key));
    const auto corrupt = [&] {
        engine::Log::Error("Corrupt preference file for " + std::string(key));
        return std::vector<std::string>{};
    };

    const size_t separator = text.find(u'|');
    // Base64 has no '|' in its alphabet, so the first one ends the header even if an item contains
    // another. The shortest Base64 text of any byte has four characters, hence the limit.
    if (separator == std::u16string::npos || separator < 4) return corrupt();
    const auto header = platform::Base64Decode(ToUtf8(std::u16string_view(text).substr(0, separator)));
    if (!header || header->empty()) return corrupt();
    if ((*header)[0] != kStringArrayTag) {
        engine::Log::Error(std::string(key) + " is not a string array");
        return {};
    }

    std::vector<std::string> items;
    items.reserve(header->size() - 1);
    // The items stand end to end without separators, and only the header's lengths tell them
    // apart. For "AwMC|catno" the offset starts at 5, takes 3 units for "cat", then 2 from offset
    // 8 for "no".
    size_t offset = separator + 1;
    for (size_t i = 1; i < header->size(); ++i) {
        const size_t length = (*header)[i];
        // One length that runs past the end discards the whole array, including items already cut
        // out.
        if (offset + length > text.size()) return corrupt();
        items.push_back(ToUtf8(std::u16string_view(text).substr(offset, length)));
        offset += length;
    }
    return items;
}

// No cache depends on this switch or the next, so nothing is cleared. Entries already stored are
// not converted.
void CPrefStore::useRijndael(bool use) { _useRijndael = use; }
void CPrefStore::useXor(bool use) { _useXor = use; }

void CPrefStore::useHashKey(bool use) {
    if (use == _useHashKey) return;
    _useHashKey = use;
    xorOperands.clear();  // the operands are computed from the stored key
}

void CPrefStore::setSalt(int32_t s) {
    // An unchanged salt returns early and keeps the cached operands. The ciphers need no clearing,
    // since a new salt leads to new passwords and so to new entries.
    if (s == salt) return;
    salt = s;
    xorOperands.clear();  // the operands include the salt
}

void CPrefStore::SetEncryptionSalt(const EncryptionSalt& s) {
    if (s == encryptionSalt) return;
    encryptionSalt = s;
    ciphers.clear();  // cached per password, derived with the old salt
}

void CPrefStore::RestoreDefaults() {
    // Resets the settings directly instead of through the setters, so it has to clear the caches
    // itself. Stored preferences are left alone.
    _useRijndael = false;
    _useHashKey = false;
    _useXor = false;
    salt = kDefaultSalt;
    encryptionSalt = kDefaultEncryptionSalt;
    keyHashs.clear();
    xorOperands.clear();
    ciphers.clear();
}
