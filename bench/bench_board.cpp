// Board construction speed: WordRegion::Load of a large level (seven letters,
// twelve answers) on the headless engine with the game scene's board view,
// including the layout, the cell objects and the progress save.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/PreferenceStore.h"
#include "engine/headless/TestDriver.h"
#include "game/flow/ObjectTemplates.h"
#include "game/board/WordRegion.h"
#include "game/flow/CPrefStore.h"
#include "game/flow/GameState.h"
#include "game/scene/MainController.h"
#include "scenes/BoardView.h"

namespace {

const GameLevel kLargeLevel{"RETAINS",
                            "RETAINS|STAINER|RETINA|STAIR|TRAIN|SATIN|STAIN|RAIN|TEAR|RATE|SEAT|NEST",
                            "retain|stain|stein|inert|aster|tines|rants"};

void BM_WordRegionLoad(benchmark::State& state) {
    engine::Preferences().ResetInMemory();
    CPrefStore::RestoreDefaults();
    engine::TestDriver driver;
    engine::Engine& engine = driver.engine();
    WordRegion* board = nullptr;
    {
        engine::ConstructionScope scope;
        auto& canvas = engine.CreateObject("Canvas");
        canvas.transform.EnableRect();
        canvas.transform.SetSize({720, 1280});
        canvas.transform.SetLocalScale(0.01f);
        auto& templates = engine.CreateObject("Templates").AddComponent<ObjectTemplates>();
        auto& controllerObject = engine.CreateObject("Controller");
        controllerObject.SetActive(false);
        auto& controller = controllerObject.AddComponent<MainController>();
        GameSceneContext ctx{engine, canvas, controller, templates};
        BuildBoardView(ctx);
    }
    board = WordRegion::instance;
    driver.Frame();

    size_t lines = 0, cells = 0;
    std::vector<engine::GameObject*> built;
    for (auto _ : state) {
        GameState::Current().mainCells.clear();
        board->Load(kLargeLevel);
        benchmark::DoNotOptimize(board->lines.data());

        state.PauseTiming();
        lines = board->lines.size();
        cells = GameState::Current().mainCells.size();
        built.clear();
        for (const auto& line : board->lineWordsTr->children()) built.push_back(line.get());
        for (engine::GameObject* line : built) engine.Destroy(*line);  // at once, outside a frame
        board->lines.clear();
        driver.Frame();  // lets the engine drop its records of the destroyed objects
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["cells"] = static_cast<double>(cells);
    GameState::Current().mainCells.clear();
}
BENCHMARK(BM_WordRegionLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
