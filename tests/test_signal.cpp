// The engine's one listener list: scoped connections and emits while the
// list changes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Signal.h"
#include "engine/headless/TestDriver.h"

using namespace engine;

namespace {

// A listener that lives on a scene object and connects when it starts.
class Listener : public Component {
public:
    Signal<int>* signal = nullptr;
    std::vector<int>* heard = nullptr;

protected:
    void Start() override {
        connection_ = signal->Connect([this](int v) { heard->push_back(v); });
    }

private:
    Connection connection_;
};

}  // namespace

TEST(Signal, DestroyedListenerIsNeverCalled) {
    Signal<int> signal;
    std::vector<int> kept, doomed;
    TestDriver driver;
    Engine& e = driver.engine();
    auto make = [&](const char* name, std::vector<int>& heard) -> GameObject& {
        GameObject& o = e.CreateObject(name);
        auto& l = o.AddComponent<Listener>();
        l.signal = &signal;
        l.heard = &heard;
        return o;
    };
    make("Kept", kept);
    GameObject& doomedObject = make("Doomed", doomed);
    driver.Frame();
    signal.Emit(1);
    e.Destroy(doomedObject);
    driver.Frame();
    signal.Emit(2);
    EXPECT_EQ(kept, (std::vector<int>{1, 2}));
    EXPECT_EQ(doomed, std::vector<int>{1});
    EXPECT_EQ(signal.size(), 1u);

    // A plain handle going out of scope disconnects as well; moving it keeps it.
    std::vector<int> scoped;
    {
        Connection c = signal.Connect([&](int v) { scoped.push_back(v); });
        Connection moved = std::move(c);
        EXPECT_FALSE(c.connected());
        signal.Emit(3);
    }
    signal.Emit(4);
    EXPECT_EQ(scoped, std::vector<int>{3});
}

TEST(Signal, ChangesDuringAnEmitTakeEffectSafely) {
    auto signal = std::make_unique<Signal<>>();
    std::vector<std::string> calls;
    Connection second, late;
    std::optional<Connection> self;
    // The first removes the second, adds a late one and removes itself.
    self = signal->Connect([&] {
        calls.push_back("first");
        second.Disconnect();
        late = signal->Connect([&] { calls.push_back("late"); });
        self->Disconnect();
    });
    second = signal->Connect([&] { calls.push_back("second"); });
    signal->Emit();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});  // the late one waits for the next emit
    calls.clear();
    signal->Emit();
    EXPECT_EQ(calls, std::vector<std::string>{"late"});

    // A listener may destroy the signal it is called from; the rest of the
    // emit still runs and the handles left behind are harmless.
    calls.clear();
    Signal<>* raw = signal.get();
    Connection killer = raw->Connect([&] {
        calls.push_back("killer");
        signal.reset();
    });
    Connection after = raw->Connect([&] { calls.push_back("after"); });
    raw->Emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"late", "killer", "after"}));
    EXPECT_FALSE(after.connected());
    after.Disconnect();
    late = Connection();
}

TEST(Signal, NestedEmitsAndLifetimeConnections) {
    Signal<int> signal;
    std::vector<int> heard;
    signal.ConnectForLifetime([&](int v) {
        heard.push_back(v);
        if (v > 0) signal.Emit(v - 1);
    });
    std::optional<Connection> once;
    once = signal.Connect([&](int v) {
        heard.push_back(100 + v);
        once->Disconnect();  // inside the nested emit: pruned once the outer one ends
    });
    signal.Emit(2);
    // Depth first: 2 -> 1 -> 0; the one-shot listener ran once, in the
    // innermost emit, and the outer emits skipped it.
    EXPECT_EQ(heard, (std::vector<int>{2, 1, 0, 100}));
    EXPECT_EQ(signal.size(), 1u);
    signal.DisconnectAll();
    signal.Emit(5);
    EXPECT_EQ(heard.size(), 4u);
}
