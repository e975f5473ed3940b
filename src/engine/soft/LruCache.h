// A small least-recently-used cache, for the renderers' masks and texts.
#pragma once
#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace engine {

// Keeps at most `capacity` values; the least recently used one goes first,
// through `drop`.
template <class Key, class Value>
class LruCache {
public:
    // The optional drop runs on a value before it is replaced, evicted or cleared, which is where
    // a resource it holds can be released.
    explicit LruCache(size_t capacity, std::function<void(Value&)> drop = {})
        : capacity_(capacity), drop_(std::move(drop)) {}
    ~LruCache() { Clear(); }
    // A copied index would hold iterators into the other cache's list, and both would drop the
    // same values.
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    Value* Find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        // Splicing moves the node without copying it, so the iterator kept in the index and
        // pointers to the value stay valid.
        items_.splice(items_.begin(), items_, it->second);
        return &it->second->second;
    }
    Value& Insert(const Key& key, Value value) {
        if (auto* existing = Find(key)) {
            if (drop_) drop_(*existing);
            *existing = std::move(value);
            return *existing;
        }
        // Room is made before the new item goes in, so it cannot be evicted itself.
        while (!items_.empty() && items_.size() >= capacity_) {
            if (drop_) drop_(items_.back().second);
            // The index entry goes first because its key is read from the item about to be popped.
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

}  // namespace engine
