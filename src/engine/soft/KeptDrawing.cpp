#include "engine/soft/KeptDrawing.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// The header, then the contents: three counts, the texts, the masks and
// the pictures. Every block of values is run-length coded (coverage is
// mostly long runs of 0 and 255).
constexpr char kKeptMagic[8] = {'W', 'G', 'D', 'R', 'A', 'W', '1', 0};
struct KeptFileHeader {
    char magic[8];
    uint64_t key;   // KeptSum of the key text
    uint64_t size;  // bytes after the header
    uint64_t sum;   // KeptSum of them
};
// Larger than anything a frame draws: a file that says more is not read.
constexpr int32_t kMaxSide = 8192;
constexpr uint64_t kMaxEntries = 1u << 16;
constexpr uint64_t kMaxFileBytes = 64u << 20;

// A 64-bit checksum, eight bytes a step.
uint64_t KeptSum(const char* p, size_t n) {
    uint64_t h = 0x243F6A8885A308D3ull ^ n;
    auto step = [&h](uint64_t w) {
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 31;
    };
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        step(w);
    }
    for (; i < n; ++i) step(static_cast<unsigned char>(p[i]));
    return h;
}

class KeptWriter {
public:
    std::string out;
    template <class T>
    void Put(T v) {
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void Text(const std::string& s) {
        Put(static_cast<uint32_t>(s.size()));
        out += s;
    }
    // A block of bytes: a byte that says how, the length of what follows,
    // and then either the bytes as they are or, for `runs` (a shape's
    // coverage) where they are long runs (pieces of 32 bytes or more on
    // the whole), pieces, each a 16-bit count n (1 to 32767) and then n
    // bytes as they are, or (n + 0x8000) and one byte to repeat n times.
    void Bytes(const void* data, size_t n, bool runs = false) {
        const auto* b = static_cast<const unsigned char*>(data);
        const size_t head = out.size();
        if (!runs) {
            Raw(b, n);
            return;
        }
        Put(uint8_t{1});
        const size_t at = out.size();
        Put(uint32_t{0});
        size_t i = 0, literal = 0;  // bytes [literal, i) not yet written
        size_t pieces = 0;
        auto flush = [&](size_t end) {
            while (literal < end) {
                const size_t k = std::min<size_t>(0x7FFF, end - literal);
                ++pieces;
                Put(static_cast<uint16_t>(k));
                out.append(reinterpret_cast<const char*>(b + literal), k);
                literal += k;
            }
        };
        while (i < n) {
            // Eight bytes at a time along a run, then one by one.
            size_t run = 1;
            const uint64_t same = 0x0101010101010101ull * b[i];
            uint64_t eight = 0;
            while (i + run + 8 <= n && run + 8 < 0x7FFF && (std::memcpy(&eight, b + i + run, 8), eight == same)) run += 8;
            while (i + run < n && run < 0x7FFF && b[i + run] == b[i]) ++run;
            if (run >= 4) {
                flush(i);
                ++pieces;
                Put(static_cast<uint16_t>(0x8000 + run));
                out += static_cast<char>(b[i]);
                i += run;
                literal = i;
            } else {
                i += run;
            }
        }
        flush(n);
        if (pieces * 32 > n) {
            out.resize(head);
            Raw(b, n);
            return;
        }
        const auto coded = static_cast<uint32_t>(out.size() - at - sizeof(uint32_t));
        std::memcpy(out.data() + at, &coded, sizeof coded);
    }
    void Raw(const unsigned char* b, size_t n) {
        Put(uint8_t{0});
        Put(static_cast<uint32_t>(n));
        out.append(reinterpret_cast<const char*>(b), n);
    }
};

// Every read is bounded by the bytes left; the first one that does not
// fit fails the whole file.
class KeptReader {
public:
    KeptReader(const char* p, size_t n) : p_(p), end_(p + n) {}
    bool ok = true;
    template <class T>
    T Get() {
        T v{};
        if (!Has(sizeof v)) return v;
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return v;
    }
    std::string Text() {
        const auto n = Get<uint32_t>();
        if (!Has(n)) return {};
        std::string s(p_, n);
        p_ += n;
        return s;
    }
    // A block of exactly `count` values into `to`.
    template <class T>
    void Block(std::vector<T>& to, size_t count) {
        const auto pieces = Get<uint8_t>();
        const auto coded = Get<uint32_t>();
        if (pieces > 1 || !Has(coded)) {
            ok = false;
            return;
        }
        const char* in = p_;
        const char* stop = p_ + coded;
        p_ = stop;
        const size_t n = count * sizeof(T);
        // Nothing is made larger than what follows can fill (a piece of
        // three bytes fills at most 32767).
        if (pieces == 0 ? coded != n : n / 10922 > coded) {
            ok = false;
            return;
        }
        to.assign(count, T{});
        auto* bytes = reinterpret_cast<unsigned char*>(to.data());
        if (pieces == 0) {
            std::memcpy(bytes, in, n);
            return;
        }
        size_t filled = 0;
        while (ok && in < stop) {
            uint16_t piece;
            if (stop - in < 2) break;
            std::memcpy(&piece, in, 2);
            in += 2;
            const size_t k = piece & 0x7FFFu;
            const bool repeat = (piece & 0x8000u) != 0;
            if (k == 0 || static_cast<size_t>(stop - in) < (repeat ? 1 : k) || n - filled < k) break;
            if (repeat) std::memset(bytes + filled, static_cast<unsigned char>(*in), k);
            else std::memcpy(bytes + filled, in, k);
            in += repeat ? 1 : k;
            filled += k;
        }
        ok = ok && in == stop && filled == n;
    }
    int32_t Side() {
        const auto v = Get<int32_t>();
        if (v < 1 || v > kMaxSide) ok = false;
        return ok ? v : 1;
    }
    bool done() const { return ok && p_ == end_; }

private:
    bool Has(size_t n) {
        ok = ok && static_cast<size_t>(end_ - p_) >= n;
        return ok;
    }
    const char* p_;
    const char* end_;
};

}  // namespace

bool KeptDrawing::Read(const std::filesystem::path& file, const std::string& key) {
    texts.clear();
    masks.clear();
    pictures.clear();
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    KeptFileHeader header{};
    std::string body;
    // The file is exactly as long as its header says.
    struct stat st{};
    bool ok = ::fstat(::fileno(f), &st) == 0 && std::fread(&header, sizeof header, 1, f) == 1 &&
              std::memcmp(header.magic, kKeptMagic, sizeof kKeptMagic) == 0 &&
              header.key == KeptSum(key.data(), key.size()) && header.size <= kMaxFileBytes &&
              static_cast<uint64_t>(st.st_size) == sizeof header + header.size;
    if (ok) {
        body.resize(header.size);
        ok = std::fread(body.data(), 1, body.size(), f) == body.size();
    }
    std::fclose(f);
    if (!ok || KeptSum(body.data(), body.size()) != header.sum) return false;

    KeptReader in(body.data(), body.size());
    const auto textCount = in.Get<uint32_t>(), maskCount = in.Get<uint32_t>(), pictureCount = in.Get<uint32_t>();
    ok = in.ok && textCount <= kMaxEntries && maskCount <= kMaxEntries && pictureCount <= kMaxEntries;
    for (uint32_t i = 0; ok && in.ok && i < textCount; ++i) {
        std::string k = in.Text();
        AlphaImage img;
        img.w = in.Side();
        img.h = in.Side();
        if (!in.ok) break;
        in.Block(img.cover, static_cast<size_t>(img.w) * static_cast<size_t>(img.h));
        texts.emplace(std::move(k), std::move(img));
    }
    for (uint32_t i = 0; ok && in.ok && i < maskCount; ++i) {
        const auto k = in.Get<uint64_t>();
        shapes::CoverageMask m;
        m.half = in.Side();
        if (!in.ok) break;
        const auto size = static_cast<size_t>(m.size());
        in.Block(m.mask, size * size);
        for (std::vector<int32_t>* runs : {&m.solidBegin, &m.solidEnd, &m.liveBegin, &m.liveEnd}) {
            in.Block(*runs, size);
            for (const int32_t v : *runs) in.ok = in.ok && v >= 0 && v <= m.size();
        }
        masks.emplace(k, std::move(m));
    }
    for (uint32_t i = 0; ok && in.ok && i < pictureCount; ++i) {
        std::string name = in.Text();
        KeptPicture p;
        p.stamp = in.Text();
        p.image.w = in.Side();
        p.image.h = in.Side();
        p.opaque = in.Get<uint8_t>() != 0;
        if (!in.ok) break;
        in.Block(p.image.pixels, static_cast<size_t>(p.image.w) * static_cast<size_t>(p.image.h));
        pictures.emplace(std::move(name), std::move(p));
    }
    if (ok && in.done()) return true;
    texts.clear();
    masks.clear();
    pictures.clear();
    return false;
}

bool KeptDrawing::Write(const std::filesystem::path& file, const std::string& key) const {
    KeptWriter out;
    size_t most = 64;
    for (const auto& [k, img] : texts) most += k.size() + img.cover.size() + 32;
    for (const auto& [k, m] : masks) most += m.mask.size() + 4 * m.solidBegin.size() * sizeof(int32_t) + 64;
    for (const auto& [name, p] : pictures) most += name.size() + p.stamp.size() + p.image.pixels.size() * 4 + 32;
    out.out.reserve(most);
    out.Put(static_cast<uint32_t>(texts.size()));
    out.Put(static_cast<uint32_t>(masks.size()));
    out.Put(static_cast<uint32_t>(pictures.size()));
    for (const auto& [k, img] : texts) {
        out.Text(k);
        out.Put(static_cast<int32_t>(img.w));
        out.Put(static_cast<int32_t>(img.h));
        out.Bytes(img.cover.data(), img.cover.size());
    }
    for (const auto& [k, m] : masks) {
        out.Put(k);
        out.Put(static_cast<int32_t>(m.half));
        out.Bytes(m.mask.data(), m.mask.size(), true);
        for (const std::vector<int32_t>* runs : {&m.solidBegin, &m.solidEnd, &m.liveBegin, &m.liveEnd})
            out.Bytes(runs->data(), runs->size() * sizeof(int32_t));
    }
    for (const auto& [name, p] : pictures) {
        out.Text(name);
        out.Text(p.stamp);
        out.Put(static_cast<int32_t>(p.image.w));
        out.Put(static_cast<int32_t>(p.image.h));
        out.Put(static_cast<uint8_t>(p.opaque ? 1 : 0));
        out.Bytes(p.image.pixels.data(), p.image.pixels.size() * sizeof(uint32_t));
    }
    KeptFileHeader header{};
    std::memcpy(header.magic, kKeptMagic, sizeof kKeptMagic);
    header.key = KeptSum(key.data(), key.size());
    header.size = out.out.size();
    header.sum = KeptSum(out.out.data(), out.out.size());

    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path part = file;
    part += "." + std::to_string(::getpid()) + ".part";
    std::FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(&header, sizeof header, 1, f) == 1 &&
              std::fwrite(out.out.data(), 1, out.out.size(), f) == out.out.size();
    ok = std::fclose(f) == 0 && ok;
    if (ok) std::filesystem::rename(part, file, ec);
    if (ok && !ec) return true;
    std::filesystem::remove(part, ec);
    return false;
}

}  // namespace engine
