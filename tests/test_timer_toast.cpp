// Delayed tasks, clock labels and the toast queue.
#include <gtest/gtest.h>

#include "engine/PreferenceStore.h"
#include "engine/WallClock.h"
#include "engine/headless/TestDriver.h"
#include "game/flow/CUtils.h"
#include "kit/Timer.h"
#include "kit/TimerText.h"
#include "kit/Toast.h"
#include "ui/ClockText.h"

using namespace engine;

// Both tasks fall due at 0.5 s, and the second host is destroyed at 0.4 s. At 0.6 s only the
// living host's task has run, and another second shows that it does not repeat.
TEST(TimerSchedule, RunsOnceAfterDelayAndNeverForADeadHost) {
    TestDriver driver;
    auto& host = driver.engine().CreateObject("Host").AddComponent<Component>();
    auto& doomed = driver.engine().CreateObject("Doomed").AddComponent<Component>();
    int ran = 0, doomedRan = 0;
    Timer::Schedule(host, 0.5f, [&] { ++ran; });
    Timer::Schedule(doomed, 0.5f, [&] { ++doomedRan; });
    // The host reported is the one of the latest Schedule call.
    EXPECT_EQ(Timer::behaviour(), &doomed);
    driver.Advance(0.4f);
    EXPECT_EQ(ran, 0);
    driver.engine().Destroy(doomed.gameObject());
    EXPECT_EQ(Timer::behaviour(), nullptr);  // never a destroyed host
    driver.Advance(0.2f);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(doomedRan, 0);
    driver.Advance(1);
    EXPECT_EQ(ran, 1);
}

// Parts that are switched off are dropped, not folded into the next one: 3725 s is 1 h 2 min 5 s,
// and without hours it reads 02:05, not 62:05. Hours wrap at a day, so 90000 s, which is 25 h,
// reads 01:00:00.
TEST(TimerTextFormat, HoursMinutesSeconds) {
    struct Case { int32_t seconds; bool hour, minute, second; const char* text; };
    const Case cases[] = {
        {3725, false, true, true, "02:05"},  {3725, true, true, true, "01:02:05"},
        {3725, true, true, false, "01:02"},  {90000, true, true, true, "01:00:00"},
        {0, false, true, true, "00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimerText::Format(c.seconds, c.hour, c.minute, c.second), c.text) << c.seconds;
}

namespace {
// A countdown timer on its own engine, with a record of each text its label showed and when. The
// completion callback captures this, so a Countdown has to stay where it was built. The label and
// timer pointers are good only as long as the driver lives.
struct Countdown {
    TestDriver driver;
    Text* label;
    TimerText* timer;
    std::vector<std::pair<double, std::string>> shown;
    int completions = 0;
    Countdown() {
        auto& o = driver.engine().CreateObject("Timer");
        label = &o.AddComponent<Text>();
        timer = &o.AddComponent<TimerText>();
        timer->countUp = false;
        timer->onCountDownComplete = [this] { ++completions; };
    }
    // Steps frame by frame and adds an entry only when the text differs from the last one, so a
    // label that stands still gives one entry however long it is watched. Times are those of the
    // frame that first showed the text, which is why the tests compare them with a tolerance.
    void Watch(float seconds) {
        const double until = driver.engine().time() + seconds;
        while (driver.engine().time() < until) {
            driver.Frame();
            if (shown.empty() || shown.back().second != label->text)
                shown.emplace_back(driver.engine().time(), label->text);
        }
    }
};
}  // namespace

// Each value stays up for a full second, 00:00 included: the label changes at 1 s and 2 s, and the
// callback comes at 3 s, not at the moment zero appears.
TEST(TimerTextCountdown, FromTwoShowsEachSecondThenCallsBack) {
    Countdown c;
    c.timer->SetTime(2);
    c.timer->Run();
    c.timer->Run();  // a second start is refused
    const double start = c.driver.engine().time();
    double completedAt = -1;
    // This replaces the fixture's callback, so it has to count the completion itself.
    c.timer->onCountDownComplete = [&] { ++c.completions; completedAt = c.driver.engine().time(); };
    c.Watch(3.5f);
    ASSERT_EQ(c.shown.size(), 3u);
    EXPECT_EQ(c.shown[0].second, "00:02");
    EXPECT_EQ(c.shown[1].second, "00:01");
    EXPECT_EQ(c.shown[2].second, "00:00");
    EXPECT_NEAR(c.shown[1].first - start, 1.0, 0.02);
    EXPECT_NEAR(c.shown[2].first - start, 2.0, 0.02);
    EXPECT_EQ(c.completions, 1);
    EXPECT_NEAR(completedAt - start, 3.0, 0.02);
    EXPECT_FALSE(c.timer->isRunning);
}

TEST(TimerTextCountdown, StopGivesNoCallbackAndZeroCompletesAtOnce) {
    Countdown c;
    c.timer->SetTime(2);
    c.timer->Run();
    c.Watch(0.5f);
    c.timer->Stop();
    // Four seconds outlast the three that the whole count from 2 would have taken, so a surviving
    // routine would have called back by now.
    c.Watch(4);
    EXPECT_EQ(c.completions, 0);

    // Negative times are held at 0. Running from 0 calls back inside Run itself, as no frame is
    // made before the check, and leaves the timer stopped.
    c.timer->SetTime(-5);
    EXPECT_EQ(c.timer->timeValue, 0);
    c.timer->Run();
    EXPECT_EQ(c.completions, 1);
    EXPECT_FALSE(c.timer->isRunning);
}

// A Stop and a Run while the stopped routine still waits out its second:
// only the new routine counts (two would count 16 by 3.6 s, or complete twice).
TEST(TimerTextCountdown, StopThenRunWithinASecondLeavesOneRoutine) {
    struct Case { const char* name; float stopAt, runAt; };
    // In the first case no frame passes between Stop and Run. In the second the old routine's wait
    // would end at 1.0 s, 0.3 s after the restart at 0.7 s.
    const Case cases[] = {{"same frame", 0.5f, 0.5f}, {"half a second apart", 0.2f, 0.7f}};
    for (const Case& k : cases) {
        for (const bool up : {true, false}) {
            SCOPED_TRACE(std::string(k.name) + (up ? ", counting up" : ", counting down"));
            Countdown c;
            c.timer->countUp = up;
            c.timer->SetTime(up ? 10 : 3);
            c.timer->Run();
            c.Watch(k.stopAt);
            c.timer->Stop();
            c.Watch(k.runAt - k.stopAt);
            c.timer->Run();
            // Three steps after the restart: 10 has become 13, or 3 has become 0. The completion
            // is still a second away, because 00:00 is shown for its full second.
            c.Watch(3.1f);
            EXPECT_EQ(c.driver.engine().runningRoutines(), 1u);
            EXPECT_EQ(c.timer->timeValue, up ? 13 : 0);
            EXPECT_EQ(c.completions, 0);
            c.Watch(1);
            EXPECT_EQ(c.completions, up ? 0 : 1);  // one second after 00:00
            c.Watch(2);
            EXPECT_EQ(c.completions, up ? 0 : 1);
            // Counting up has no end, so its routine goes on; the countdown's is gone once it has
            // called back.
            EXPECT_EQ(c.driver.engine().runningRoutines(), up ? 1u : 0u);
        }
    }
}

TEST(TimerTextCountdown, RunFromTheCompletionCallbackRestartsOnce) {
    Countdown c;
    c.timer->SetTime(1);
    c.timer->onCountDownComplete = [&] {
        // Only the first completion restarts the timer; without this test every completion would
        // start another count. A Run during a count is refused, so this one also shows that the
        // finished count has let go before it calls back.
        if (++c.completions == 1) {
            c.timer->SetTime(2);
            c.timer->Run();
        }
    };
    c.timer->Run();
    c.Watch(2.1f);  // 00:01, 00:00, callback at 2 s and the restart from 00:02
    EXPECT_EQ(c.completions, 1);
    EXPECT_EQ(c.driver.engine().runningRoutines(), 1u);
    c.Watch(3);  // 00:01, 00:00, callback at 5 s
    EXPECT_EQ(c.completions, 2);
    EXPECT_EQ(c.driver.engine().runningRoutines(), 0u);
}

namespace {
// A five-minute cooldown clock of the rewarded video on its own label,
// counting its completions.
struct CooldownClock {
    Text* label;
    ClockText* clock;
    int completed = 0;
    explicit CooldownClock(TestDriver& driver) {
        auto& o = driver.engine().CreateObject("Clock");
        label = &o.AddComponent<Text>();
        clock = &o.AddComponent<ClockText>();
        clock->action = "rewarded_video";
        clock->duration = 300;
        clock->contentWhenComplete = "FREE";
        clock->onClockComplete = [this] { ++completed; };
    }
};
}  // namespace

// The wall clock is pinned, so the time since the action is exactly 298.5 s, while the count
// itself runs on the engine's time. Unlike TimerText, this clock completes on reaching zero: 2 s
// left is over by 2.05 s.
TEST(ClockTextCooldown, CountsDownTheRemainderAndCompletes) {
    WallClock::SetOverride(1'000'000.0);
    TestDriver driver;
    CooldownClock cooldown(driver);
    Text& label = *cooldown.label;
    ClockText& clock = *cooldown.clock;
    const int& completed = cooldown.completed;
    CUtils::SetActionTime("rewarded_video", 1'000'000.0 - 298.5);
    clock.ShowClockText();
    EXPECT_EQ(clock.remainingTime, 2);  // 300 - 298 (truncated)
    EXPECT_EQ(label.text, "00:00:02");
    driver.Advance(2.05f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(label.text, "FREE");
    // A time stored far ahead (the clock was set back): the wait is held at
    // the longest there is, not wrapped round to a negative one.
    CUtils::SetActionTime("rewarded_video", 1'000'000.0 + 1e12);
    // The remainder would be 300 + 1e12 s, far above the 2147483647 an int32_t holds. The
    // completion count stays at 1, so this does not pass for a finished wait.
    clock.ShowClockText();
    EXPECT_EQ(clock.remainingTime, INT32_MAX);
    EXPECT_EQ(completed, 1);
}

namespace {
// A toast wired by hand, with both parts hidden at first so that only ShowMessage can bring them
// up. The background starts at 100 by 80, which lets a test tell the fitted width from the
// untouched height.
struct ToastFixture {
    TestDriver driver;
    Toast* toast;
    GameObject* background;
    Text* message;
    ToastFixture() {
        auto& o = driver.engine().CreateObject("Toast");
        toast = &o.AddComponent<Toast>();
        background = &o.CreateChild("Background");
        background->transform.EnableRect();
        background->transform.SetSize({100, 80});
        auto& msg = o.CreateChild("Message");
        msg.transform.EnableRect();
        message = &msg.AddComponent<Text>();
        message->fontSize = 40;
        toast->backgroundTransform = background;
        toast->messageTransform = &msg;
        background->SetActive(false);
        msg.SetActive(false);
    }
};
}  // namespace

TEST(ToastQueue, ThreeInOneFrameShowOnlyTheFirst) {
    ToastFixture f;
    std::vector<std::string> seen;
    f.toast->ShowMessage("one", 2);
    f.toast->ShowMessage("two", 2);
    f.toast->ShowMessage("three", 2);
    for (int i = 0; i < 400; ++i) {
        f.driver.Frame();
        // Looks only while the background is up and notes a text when it changes, so a later
        // message taking its turn would add an entry. The queue must end empty all the same: the
        // other two are dropped, not left waiting.
        if (f.background->activeSelf() && (seen.empty() || seen.back() != f.message->text))
            seen.push_back(f.message->text);
    }
    EXPECT_EQ(seen, std::vector<std::string>{"one"});
    EXPECT_TRUE(f.toast->queue.empty());
    EXPECT_FALSE(f.toast->isShowing);
}

TEST(ToastQueue, VisibleForItsDurationThenHidesAndFitsTheText) {
    ToastFixture f;
    f.toast->ShowMessage(ToastText::kTapOnABox, 3);
    EXPECT_TRUE(f.background->activeSelf());
    f.driver.Frame();
    EXPECT_FLOAT_EQ(f.background->transform.size().x, f.message->preferredWidth() + 30);
    EXPECT_FLOAT_EQ(f.background->transform.size().y, 80);
    // The toast shows for 3 s and hides for 0.75 s, so it is still active at about 3.5 s and gone
    // at about 3.8 s.
    f.driver.Advance(3.5f);
    EXPECT_TRUE(f.background->activeSelf());  // hiding takes 0.75 s
    f.driver.Advance(0.3f);
    EXPECT_FALSE(f.background->activeSelf());
    EXPECT_FALSE(f.toast->isShowing);
}

// The action time is stored once and the wall clock stands still, so every ShowClockText starts
// again from 3 s, even half a second later.
TEST(ClockTextCooldown, ShowingAgainOrStoppingLeavesAtMostOneCount) {
    WallClock::SetOverride(1'000'000.0);
    CUtils::SetActionTime("rewarded_video", 1'000'000.0 - 297.5);  // 300 - 297 (truncated) = 3 s left
    struct Case { const char* name; bool stopFirst; bool showAgain; int completions; };
    const Case cases[] = {
        {"shown twice", false, true, 1}, {"stopped, then shown", true, true, 1}, {"stopped", true, false, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestDriver driver;
        CooldownClock cooldown(driver);
        Text& label = *cooldown.label;
        ClockText& clock = *cooldown.clock;
        const int& completed = cooldown.completed;
        clock.ShowClockText();
        EXPECT_EQ(label.text, "00:00:03");
        driver.Advance(0.5f);
        if (k.stopFirst) clock.Stop();
        if (k.showAgain) clock.ShowClockText();
        // A count restarted at 0.5 s has taken one step by now. If the first count were still
        // running too, its steps would show as a lower number or a second completion.
        driver.Advance(1.55f);  // one step of the count that runs, if any
        EXPECT_EQ(label.text, k.showAgain ? "00:00:02" : "00:00:03");
        driver.Advance(2.1f);
        EXPECT_EQ(completed, k.completions);
        EXPECT_EQ(label.text, k.completions ? "FREE" : "00:00:03");
        EXPECT_EQ(driver.engine().runningRoutines(), 0u);
    }
}
