// One listener list for everything that announces something: a Signal holds
// callbacks and calls them, in the order they connected, when emitted.
//
// - Connect returns a Connection, a move-only handle that disconnects when it
//   is destroyed: a listener keeps it as a member, so a destroyed listener is
//   never called. A signal destroyed first leaves its connections harmless.
// - ConnectForLifetime is for a listener that lives at least as long as the
//   signal's owner (a screen wiring the button it contains); it stays until
//   the signal goes.
// - Emitting while listeners connect or disconnect is safe: one disconnected
//   during an emit is not called any more, one connected during an emit waits
//   for the next, and a listener may destroy the signal's owner.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace signal_detail {

struct ListBase {
    int emitting = 0;
    bool dirty = false;  // disconnected slots wait for the emit to end
    virtual ~ListBase() = default;
    virtual void Prune() = 0;
};

struct SlotBase {
    bool connected = true;
    std::weak_ptr<ListBase> list;
};

}  // namespace signal_detail

class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<signal_detail::SlotBase> slot) : slot_(std::move(slot)) {}
    ~Connection() { Disconnect(); }
    Connection(Connection&& other) noexcept : slot_(std::move(other.slot_)) { other.slot_.reset(); }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            slot_ = std::move(other.slot_);
            other.slot_.reset();
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The listener is not called any more; a second call does nothing.
    void Disconnect() {
        auto slot = slot_.lock();
        slot_.reset();
        if (!slot || !slot->connected) return;
        slot->connected = false;
        if (auto list = slot->list.lock()) {
            if (list->emitting > 0) list->dirty = true;
            else list->Prune();
        }
    }
    bool connected() const {
        auto slot = slot_.lock();
        return slot && slot->connected && !slot->list.expired();
    }

private:
    std::weak_ptr<signal_detail::SlotBase> slot_;
};

template <class... Args>
class Signal {
public:
    using Callback = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection Connect(Callback callback) { return Connection(Add(std::move(callback))); }
    void ConnectForLifetime(Callback callback) { Add(std::move(callback)); }

    void Emit(Args... args) {
        // The list stays alive even if a listener destroys this signal.
        std::shared_ptr<List> list = list_;
        // The emit ends the same way when a listener throws.
        struct Emitting {
            List& list;
            explicit Emitting(List& l) : list(l) { ++list.emitting; }
            ~Emitting() {
                if (--list.emitting == 0 && list.dirty) list.Prune();
            }
        } emitting(*list);
        const size_t count = list->slots.size();  // later connections wait for the next emit
        for (size_t i = 0; i < count; ++i) {
            std::shared_ptr<Slot> slot = list->slots[i];
            if (slot->connected && slot->callback) slot->callback(args...);
        }
    }

    // Connected listeners.
    size_t size() const {
        size_t n = 0;
        for (const auto& slot : list_->slots) n += slot->connected ? 1 : 0;
        return n;
    }
    bool empty() const { return size() == 0; }
    void DisconnectAll() {
        for (auto& slot : list_->slots) slot->connected = false;
        if (list_->emitting > 0) list_->dirty = true;
        else list_->Prune();
    }

private:
    struct Slot : signal_detail::SlotBase {
        Callback callback;
    };
    struct List : signal_detail::ListBase {
        std::vector<std::shared_ptr<Slot>> slots;
        void Prune() override {
            std::erase_if(slots, [](const std::shared_ptr<Slot>& s) { return !s->connected; });
            dirty = false;
        }
    };

    std::weak_ptr<signal_detail::SlotBase> Add(Callback callback) {
        auto slot = std::make_shared<Slot>();
        slot->callback = std::move(callback);
        slot->list = list_;
        list_->slots.push_back(slot);
        return slot;
    }

    std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace engine
