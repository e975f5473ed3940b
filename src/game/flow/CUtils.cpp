/*
 * Game-wide static helpers that keep no state of their own. Action times and the rated and liked
 * flags go through CPrefStore, the store and page links come from ConfigController, and scene
 * changes go to the fader or straight to the engine. Both store links and page links pass through
 * OpenAddress, which checks the address before the application service gets it.
 */
#include "game/flow/CUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/PreferenceStore.h"
#include "engine/UI.h"
#include "engine/WallClock.h"
#include "game/flow/CPrefStore.h"
#include "game/flow/ConfigController.h"
#include "game/flow/JobWorker.h"
#include "game/flow/SceneFader.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;


// The writer, the reader and the key check in IsActionAvailable all build the key here; a
// different suffix in one of them would lose stored cooldowns.
std::string TimeKey(std::string_view action) { return std::string(action) + "_time"; }

}  // namespace

double CUtils::GetCurrentTime() { return engine::WallClock::NowLocalSeconds(); }

double CUtils::GetCurrentTimeInDays() { return GetCurrentTime() / kSecondsPerDay; }

void CUtils::SetActionTime(std::string_view action) { SetActionTime(action, GetCurrentTime()); }

void CUtils::SetActionTime(std::string_view action, double time) {
    CPrefStore::SetDouble(TimeKey(action), time);
}

double CUtils::GetActionTime(std::string_view action) { return CPrefStore::GetDouble(TimeKey(action)); }

// A stored 0.0 doubles as "nothing stored", so the result is 0 rather than the whole time since
// 1970.
double CUtils::GetActionDeltaTime(std::string_view action) {
    const double stored = GetActionTime(action);
    if (stored == 0.0) return 0.0;
    return GetCurrentTime() - stored;
}

// The elapsed time is cut to whole seconds before comparing: stored 1000, now 1059.9 and `time` 60
// gives 59, still unavailable; at 1060 it is available. A true result stores nothing, so the
// caller starts the next cooldown with SetActionTime.
bool CUtils::IsActionAvailable(std::string_view action, int32_t time, bool availableFirstTime) {
    // Double entries live under the plain key (never hashed), so look there.
    if (engine::Preferences().HasKey(TimeKey(action)))
        return engine::TruncateToInt32(GetCurrentTime() - GetActionTime(action)) >= time;
    if (availableFirstTime) return true;
    SetActionTime(action);
    return false;
}

// ---- Scenes ------------------------------------------------------------------

void CUtils::LoadScene(int sceneIndex, bool useScreenFader) {
    // A scene without a fader loads directly, even when the fader was asked for.
    if (useScreenFader && SceneFader::Provider()) SceneFader::Provider()->GotoScene(sceneIndex);
    else engine::Engine::Current().LoadScene(sceneIndex);
}

void CUtils::ReloadScene(bool useScreenFader) {
    LoadScene(engine::Engine::Current().activeSceneIndex(), useScreenFader);
}

void CUtils::ShowChildInScrollView(engine::ScrollView& view, int index, engine::GameObject* content, int direction) {
    if (!content) content = view.content;
    // This also guards the clamp below, whose upper bound would be -1 for content without
    // children.
    if (!content || content->childCount() == 0) return;
    index = std::clamp(index, 0, content->childCount() - 1);
    const bool vertical = view.vertical;
    const engine::Vec2 childPos = content->GetChild(index)->transform.anchoredPosition;
    const float p = vertical ? childPos.y : childPos.x;
    const float v = vertical ? view.transform().size().y : view.transform().size().x;
    const float c = vertical ? content->transform.size().y : content->transform.size().x;
    // Centres the child in the view, then limits the offset to the content's ends. With content
    // 1000, view 400 and child at 700, direction 1 gives max(-600, -500) = -500; a child at -700
    // the other way gives min(500, 600) = 500. Content shorter than the view stays at 0.
    const float offset = direction == 1 ? std::min(std::max(-(c - v), -(p - v / 2)), 0.f)
                                        : std::max(std::min(-v / 2 - p, c - v), 0.f);
    engine::Vec2& pos = content->transform.anchoredPosition;
    (vertical ? pos.y : pos.x) = offset;
    // Leftover scroll speed would otherwise carry the content away from the position just set.
    view.velocity = {};
}

// ---- Rating and addresses -------------------------------------------------------

namespace {
constexpr const char* kRateGame = "rate_game";
std::string LikeKey(const std::string& id) { return "like_page_" + id; }
}  // namespace

void CUtils::RateGame() {
    if (JobWorker::instance) JobWorker::instance->onLink2Store.Emit();
    OpenStore();
    SetRateGame();
}

void CUtils::OpenStore() { OpenStore(ConfigController::Config().androidPackageID); }

void CUtils::OpenStore(const std::string& packageId) {
    const std::string& store = ConfigController::Config().storeAddress;
    if (store.empty()) {
        engine::Log::Info("No store page is set (storeAddress in the configuration)");
        return;
    }
    // Plain joining: the configured address must already end where the package id is to follow.
    OpenAddress(store + packageId);
}

void CUtils::SetRateGame() { CPrefStore::SetBool(kRateGame, true); }

bool CUtils::IsGameRated() { return CPrefStore::GetBool(kRateGame, false); }

void CUtils::LikeFacebookPage(const std::string& pageId) {
    const std::string& link = ConfigController::Config().communityPageLink;
    if (link.empty() || pageId.empty()) engine::Log::Info("No community page is set (communityPageLink, facebookPageID)");
    else OpenAddress(link + pageId);
    CPrefStore::SetBool(LikeKey(pageId), true);
}

bool CUtils::IsLikedFbPage(const std::string& pageId) { return CPrefStore::GetBool(LikeKey(pageId), false); }

bool CUtils::IsOpenableAddress(std::string_view address) {
    const auto starts = [&](std::string_view prefix) {
        if (address.size() <= prefix.size()) return false;
        // Only the address is lowered, so the prefixes passed in must be lowercase. The cast
        // matters because std::tolower is undefined for negative char values.
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(address[i])) != prefix[i]) return false;
        return true;
    };
    if (!starts("https://") && !starts("http://")) return false;
    // One argument for the opener: no spaces, controls or quotes in it.
    for (unsigned char ch : address)
        if (ch <= ' ' || ch == 0x7f || ch == '"' || ch == '\'' || ch == '`' || ch == '\\') return false;
    // Bytes from 0x80 up, as in UTF-8 text, get here: read as unsigned char they compare above the
    // space.
    return true;
}

bool CUtils::OpenAddress(const std::string& address) {
    if (!IsOpenableAddress(address)) {
        engine::Log::Error("Not opening \"" + address + "\": only plain http and https addresses are opened");
        return false;
    }
    engine::Engine::Current().app().OpenUrl(address);
    return true;
}
