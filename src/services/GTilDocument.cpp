// GTil::StoreDocument, apart from the fetch: plain text work on the store,
// with no routine, so the fuzz build can instrument it alone.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "services/GTil.h"

namespace {

using json = nlohmann::json;

std::string Shortened(const std::string& text) { return text.size() > 24 ? text.substr(0, 24) + "..." : text; }

// "line L, column C" of the character the parser read last (`read`
// characters in); the text there is not quoted, since it may be anything.
std::string Place(const std::string& text, size_t read) {
    const size_t at = std::min(read == 0 ? 0 : read - 1, text.size());
    const size_t lineStart = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;  // npos + 1 is 0
    const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
}

// The numbers read as null in place of one out of range, by their place
// among the document's values, with their text.
using NumbersOutOfRange = std::map<size_t, std::string>;

// Reads the members of the top-level object in one pass of the parser's
// events. A number too large for a double stops the parser; the reader then
// notes where it was and which value it is, so that the caller can read the
// document again with that number as null and tell that member alone.
class MemberReader : public nlohmann::json_sax<json> {
public:
    enum class Kind { Plain, NotPlain, OutOfRange };
    struct Member {
        Kind kind = Kind::NotPlain;
        std::string text;  // the value as stored, or the number out of range
    };
    struct Overflow {
        size_t end = 0;      // where the number ends in the text
        std::string number;  // its text
        size_t value = 0;    // which value of the document it is
    };

    explicit MemberReader(const NumbersOutOfRange& outOfRange) : outOfRange_(outOfRange) {}

    std::map<std::string, Member> members;  // the wanted members, the last of a name winning
    bool object = false;                    // the document is an object
    std::optional<Overflow> overflow;       // set when a number stopped the parse
    std::optional<size_t> syntaxErrorAt;    // set when anything else did

    bool null() override { return Value(Kind::NotPlain, {}); }
    bool boolean(bool v) override { return Value(Kind::Plain, json(v).dump()); }
    bool number_integer(number_integer_t v) override { return Value(Kind::Plain, json(v).dump()); }
    bool number_unsigned(number_unsigned_t v) override { return Value(Kind::Plain, json(v).dump()); }
    bool number_float(number_float_t v, const string_t&) override { return Value(Kind::Plain, json(v).dump()); }
    bool string(string_t& v) override { return Value(Kind::Plain, v); }
    bool binary(binary_t&) override { return Value(Kind::NotPlain, {}); }
    bool start_object(std::size_t) override { return Open(true); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& name) override {
        if (depth_ == 1) key_ = std::find(std::begin(GTil::kMembers), std::end(GTil::kMembers), name) !=
                                        std::end(GTil::kMembers)
                                    ? std::optional(name)
                                    : std::nullopt;
        return true;
    }
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& error) override {
        constexpr int kNumberOverflow = 406;
        if (error.id == kNumberOverflow) overflow = Overflow{position, lastToken, values_};
        else syntaxErrorAt = position;
        return false;
    }

private:
    // A value of the document, counted in the same order on every reading.
    bool Value(Kind kind, std::string text) {
        if (const auto it = outOfRange_.find(values_++); it != outOfRange_.end()) {
            kind = Kind::OutOfRange;
            text = it->second;
        }
        if (depth_ == 1 && object && key_) members[*key_] = {kind, std::move(text)};
        return true;
    }
    bool Open(bool isObject) {
        if (depth_ == 0) object = isObject;
        Value(Kind::NotPlain, {});
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }

    const NumbersOutOfRange& outOfRange_;
    int depth_ = 0;
    std::optional<std::string> key_;  // the wanted member whose value comes next
    size_t values_ = 0;
};

}  // namespace

int GTil::StoreDocument(const std::string& body) {
    NumbersOutOfRange outOfRange;
    std::string text = body;
    std::optional<MemberReader> reader;
    for (;;) {
        reader.emplace(outOfRange);
        if (json::sax_parse(text, &*reader)) break;
        const auto& overflow = reader->overflow;
        if (!overflow) {
            engine::Log::Info("Remote configuration: the document is not valid JSON (at " +
                              Place(text, reader->syntaxErrorAt.value_or(0)) + "); nothing is stored");
            return 0;
        }
        if (outOfRange.size() >= kMaxOutOfRangeNumbers) {
            engine::Log::Info("Remote configuration: the document holds more than " +
                              std::to_string(kMaxOutOfRangeNumbers) + " numbers out of range; nothing is stored");
            return 0;
        }
        const size_t length = overflow->number.size();
        if (overflow->end < length || text.compare(overflow->end - length, length, overflow->number) != 0) {
            engine::Log::Info("Remote configuration: the document holds a number out of range at byte " +
                              std::to_string(overflow->end) + " that cannot be set apart; nothing is stored");
            return 0;
        }
        // Padded to the number's length, so byte places stay those of the body.
        text.replace(overflow->end - length, length, "null" + std::string(length - std::min<size_t>(length, 4), ' '));
        outOfRange[overflow->value] = overflow->number;
    }
    if (!reader->object) {
        engine::Log::Info("Remote configuration: the document is not a JSON object; nothing is stored");
        return 0;
    }
    engine::PreferenceStore& store = engine::Preferences();
    int stored = 0;
    for (const char* name : kMembers) {
        const auto it = reader->members.find(name);
        if (it == reader->members.end()) continue;
        const MemberReader::Member& member = it->second;
        if (member.kind == MemberReader::Kind::Plain) {
            store.SetString(name, member.text);
            ++stored;
        } else if (member.kind == MemberReader::Kind::OutOfRange) {
            engine::Log::Info(std::string("Remote configuration: \"") + name +
                              "\" holds a number out of range (" + Shortened(member.text) + "); skipped");
        } else {
            engine::Log::Info(std::string("Remote configuration: \"") + name + "\" is not a plain value; skipped");
        }
    }
    return stored;
}
