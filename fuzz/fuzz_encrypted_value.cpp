// The encrypted "coins" value (AES, Base64) and the other typed reads of the
// store wrapper, on whatever text the store holds. A value written through
// the wrapper always reads back.
#include <string>

#include "FuzzSupport.h"
#include "engine/PreferenceStore.h"
#include "engine/Utf8.h"
#include "game/flow/CPrefStore.h"

namespace {
// Encryption on (and scrambling, when asked) for one scope.
struct Encrypted {
    explicit Encrypted(bool scrambled) {
        CPrefStore::useRijndael(true);
        CPrefStore::useXor(scrambled);
    }
    ~Encrypted() {
        CPrefStore::useRijndael(false);
        CPrefStore::useXor(false);
    }
};
// A default no stored text decrypts to.
const std::string kUnread = "\x01unread\x02";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SilenceLog();
    fuzz::Input input(data, size);
    const bool scrambled = input.Byte() & 1;
    const auto written = input.Number<int32_t>();
    const std::string stored = input.Rest();

    engine::Preferences().ResetInMemory();  // nothing carries over from the previous input
    engine::Preferences().SetString("coins", stored);
    {
        Encrypted on(scrambled);
        (void)CPrefStore::GetInt("coins", 10);
        const bool unreadable = CPrefStore::GetString("coins", kUnread) == kUnread;
        (void)CPrefStore::GetLong("coins");
        (void)CPrefStore::GetFloat("coins");
        CPrefStore::SetInt("coins", written);
        // What could not be read is kept aside before the first overwrite.
        bool keptAside = false;
        for (const auto& entry : engine::Preferences().Entries())
            keptAside = keptAside || (entry.key.starts_with("coins.unreadable.") && entry.value == stored);
        if (unreadable && !keptAside) fuzz::Fail("an unreadable value was overwritten without a copy");
        if (CPrefStore::GetInt("coins", written ^ 1) != written) fuzz::Fail("an encrypted integer does not read back");
        // Text goes through UTF-16 on its way in: only well-formed UTF-8 comes back byte for byte.
        if (engine::utf8::Encode(engine::utf8::Decode(stored)) == stored) {
            CPrefStore::SetString("coins", stored);
            if (CPrefStore::GetString("coins") != stored) fuzz::Fail("an encrypted text does not read back");
        }
    }
    // The same text read plainly, as every other key is.
    engine::Preferences().SetString("coins", stored);
    (void)CPrefStore::GetInt("coins", 10);
    (void)CPrefStore::GetBool("coins", false);
    (void)CPrefStore::GetDouble("coins");
    return 0;
}
