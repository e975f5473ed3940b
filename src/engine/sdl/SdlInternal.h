// Pieces shared by the SDL backend's sources: a small LRU cache and the
// font store behind SdlFonts.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/sdl/SdlBackend.h"

namespace engine {

// Keeps at most `capacity` values; the least recently used one goes first,
// through `drop`.
template <class Key, class Value>
class LruCache {
public:
    explicit LruCache(size_t capacity, std::function<void(Value&)> drop = {})
        : capacity_(capacity), drop_(std::move(drop)) {}
    ~LruCache() { Clear(); }
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    Value* Find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        items_.splice(items_.begin(), items_, it->second);
        return &it->second->second;
    }
    Value& Insert(const Key& key, Value value) {
        if (auto* existing = Find(key)) {
            if (drop_) drop_(*existing);
            *existing = std::move(value);
            return *existing;
        }
        while (!items_.empty() && items_.size() >= capacity_) {
            if (drop_) drop_(items_.back().second);
            index_.erase(items_.back().first);
            items_.pop_back();
        }
        items_.emplace_front(key, std::move(value));
        index_[key] = items_.begin();
        return items_.front().second;
    }
    void Clear() {
        if (drop_)
            for (auto& item : items_) drop_(item.second);
        items_.clear();
        index_.clear();
    }
    size_t size() const { return items_.size(); }

private:
    using List = std::list<std::pair<Key, Value>>;
    size_t capacity_;
    std::function<void(Value&)> drop_;
    List items_;
    std::unordered_map<Key, typename List::iterator> index_;
};

struct SdlFonts::Impl {
    struct FaceMetrics {
        int height = 0;     // line box, pixels
        int ascent = 0;     // top of the line box to the baseline
        int capHeight = 0;  // baseline to the top of a capital
        int lineSkip = 0;
    };

    std::vector<unsigned char> data[2];  // [bold]
    LruCache<int, TTF_Font*> faces{24, [](TTF_Font*& f) {
                                       if (f) TTF_CloseFont(f);
                                   }};
    std::unordered_map<int, FaceMetrics> metrics;

    bool Has(bool bold) const { return !data[bold ? 1 : 0].empty() || !data[bold ? 0 : 1].empty(); }
    // The face at a pixel size (>= 1); nullptr without a font file.
    TTF_Font* Face(int px, bool bold);
    const FaceMetrics& Metrics(int px, bool bold);
    static int Key(int px, bool bold) { return px * 2 + (bold ? 1 : 0); }
};

}  // namespace engine
