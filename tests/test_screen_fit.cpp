// Screen fit: the fitting camera's numbers on screens inside, above and below
// the design range, the adjusters that follow it, and their subscriptions
// across resizes, scene loads and destruction.
#include <gtest/gtest.h>

#include "engine/Render.h"
#include "engine/headless/TestDriver.h"
#include "presentation/CCamera.h"
#include "presentation/CanvasRefiner.h"
#include "presentation/Cover.h"
#include "presentation/LimitRectSize.h"
#include "presentation/MarginObject.h"

using namespace engine;

namespace {

struct Design {
    bool landscape;
    float minWidth, minHeight, maxWidth, maxHeight;
};
constexpr Design kPortrait{false, 720, 1280, 720, 1560};
constexpr Design kLandscape{true, 1280, 720, 1560, 720};

GameObject& RectObject(GameObject& parent, const char* name, Vec2 size) {
    GameObject& o = parent.CreateChild(name);
    o.transform.EnableRect();
    o.transform.SetSize(size);
    return o;
}

// A UI camera, and under it a full-screen and a design-area refiner, a Cover
// with its four bars and a LimitRectSize with the camera's design range.
struct FitScene {
    UICamera* ui = nullptr;
    Camera* camera = nullptr;
    CanvasRefiner* fullScreen = nullptr;
    CanvasRefiner* designArea = nullptr;
    Cover* cover = nullptr;
    LimitRectSize* limit = nullptr;

    explicit FitScene(Engine& e, const Design& d = kPortrait) {
        ConstructionScope scope;
        GameObject& camObj = e.CreateObject("Main Camera");
        camera = &camObj.AddComponent<Camera>();
        ui = &camObj.AddComponent<UICamera>();
        ui->landscape = d.landscape;
        ui->minWidth = d.minWidth;
        ui->minHeight = d.minHeight;
        ui->maxWidth = d.maxWidth;
        ui->maxHeight = d.maxHeight;

        GameObject& root = e.CreateObject("UI");
        root.transform.EnableRect();
        fullScreen = &RectObject(root, "Screen", {}).AddComponent<CanvasRefiner>();
        fullScreen->isFullScreen = true;
        designArea = &RectObject(root, "Design", {}).AddComponent<CanvasRefiner>();
        cover = &root.AddComponent<Cover>();
        cover->left = &RectObject(root, "Left", {0, 500});
        cover->right = &RectObject(root, "Right", {0, 500});
        cover->above = &RectObject(root, "Above", {300, 0});
        cover->below = &RectObject(root, "Below", {300, 0});
        limit = &RectObject(root, "Limited", {}).AddComponent<LimitRectSize>();
        limit->landscape = d.landscape;
        limit->matchWidthHeight = d.landscape ? 1 : 0;
        limit->minWidth = d.minWidth;
        limit->minHeight = d.minHeight;
        limit->maxWidth = d.maxWidth;
        limit->maxHeight = d.maxHeight;
    }
};

void ExpectSize(const GameObject* o, float w, float h, const char* what) {
    EXPECT_NEAR(o->transform.size().x, w, 0.01f) << what;
    EXPECT_NEAR(o->transform.size().y, h, 0.01f) << what;
}

}  // namespace

TEST(ScreenFit, CameraAndAdjustersOnScreensInsideAboveAndBelowTheDesignRange) {
    struct Case {
        const char* name;
        Design design;
        int screenW, screenH;
        float width, height, halfHeight, virtualW, virtualH;
        float sideBar, topBar;  // 0: bars hidden
        float limitW, limitH;
    };
    const Case cases[] = {
        {"portrait in range", kPortrait, 1080, 1920, 3.6f, 6.4f, 6.4f, 720, 1280, 0, 0, 720, 1280},
        {"portrait taller than the range", kPortrait, 1080, 2400, 3.6f, 7.8f, 8.0f, 720, 1600, 0, 20, 720, 1560},
        {"portrait wider than the range", kPortrait, 1536, 2048, 3.6f, 6.4f, 6.4f, 960, 1280, 120, 0, 540, 960},
        {"landscape in range", kLandscape, 1920, 1080, 6.4f, 3.6f, 3.6f, 1280, 720, 0, 0, 1280, 720},
        {"landscape narrower than the range", kLandscape, 2048, 1536, 6.4f, 3.6f, 4.8f, 1280, 960, 0, 120, 960, 540},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDriver driver({}, c.screenW, c.screenH);
        FitScene s(driver.engine(), c.design);
        driver.Frame();

        EXPECT_NEAR(s.ui->width, c.width, 1e-4f);
        EXPECT_NEAR(s.ui->height, c.height, 1e-4f);
        EXPECT_NEAR(s.camera->orthographicSize, c.halfHeight, 1e-4f);
        EXPECT_NEAR(s.ui->virtualWidth, c.virtualW, 0.01f);
        EXPECT_NEAR(s.ui->virtualHeight, c.virtualH, 0.01f);

        ExpectSize(&s.fullScreen->gameObject(), c.virtualW, c.virtualH, "full-screen refiner");
        ExpectSize(&s.designArea->gameObject(), c.width * 200, c.height * 200, "design-area refiner");
        ExpectSize(&s.limit->gameObject(), c.limitW, c.limitH, "LimitRectSize");

        EXPECT_EQ(s.cover->left->activeSelf(), c.sideBar > 0);
        EXPECT_EQ(s.cover->right->activeSelf(), c.sideBar > 0);
        EXPECT_EQ(s.cover->above->activeSelf(), c.topBar > 0);
        EXPECT_EQ(s.cover->below->activeSelf(), c.topBar > 0);
        if (c.sideBar > 0) {
            ExpectSize(s.cover->left, c.sideBar, 500, "left bar keeps its height");
            ExpectSize(s.cover->right, c.sideBar, 500, "right bar");
        }
        if (c.topBar > 0) {
            ExpectSize(s.cover->above, 300, c.topBar, "top bar keeps its width");
            ExpectSize(s.cover->below, 300, c.topBar, "bottom bar");
        }
    }
}

TEST(ScreenFit, CoverBarThatIsAlreadyWideEnoughTakesTheFullBarSize) {
    TestDriver driver({}, 1536, 2048);
    FitScene s(driver.engine());
    s.cover->left->transform.SetWidth(200);  // wider than the 120 needed
    driver.Frame();
    EXPECT_FLOAT_EQ(s.cover->left->transform.size().x, 800);
    EXPECT_FLOAT_EQ(s.cover->right->transform.size().x, 800);
}

TEST(ScreenFit, MarginsPinToTheDesignAreaEdgesAndKeepTheOtherAxes) {
    TestDriver driver({}, 1080, 1920);
    FitScene s(driver.engine());
    MarginObject *topLeft, *bottomRight;
    {
        ConstructionScope scope;
        GameObject& a = driver.engine().CreateObject("TopLeft");
        a.transform.SetPosition({1, 2, 5});
        topLeft = &a.AddComponent<MarginObject>();
        topLeft->isMarginLeft = topLeft->isMarginTop = true;
        topLeft->marginLeft = 0.5f;
        topLeft->marginTop = 1;
        topLeft->marginRight = topLeft->marginBottom = 9;  // not enabled
        GameObject& b = driver.engine().CreateObject("BottomRight");
        b.transform.SetPosition({1, 2, 0});
        bottomRight = &b.AddComponent<MarginObject>();
        bottomRight->isMarginRight = true;
        bottomRight->marginRight = 0.5f;
    }
    driver.Frame();
    const Vec3 a = topLeft->transform().position(), b = bottomRight->transform().position();
    EXPECT_NEAR(a.x, -3.1f, 1e-5f);
    EXPECT_NEAR(a.y, 5.4f, 1e-5f);
    EXPECT_FLOAT_EQ(a.z, 5);
    EXPECT_NEAR(b.x, 3.1f, 1e-5f);
    EXPECT_FLOAT_EQ(b.y, 2);
}

TEST(ScreenFit, AResizeRefitsOnceOnTheNextFrame) {
    TestDriver driver({}, 1080, 1920);
    FitScene s(driver.engine());
    driver.Frame();
    int raised = 0;
    Connection counting = s.ui->onScreenSizeChanged.Connect([&] { ++raised; });

    driver.engine().SetScreenSize(1080, 2400);
    EXPECT_EQ(raised, 0);
    EXPECT_FLOAT_EQ(s.camera->orthographicSize, 6.4f);
    driver.Frame();
    EXPECT_EQ(raised, 1);
    EXPECT_NEAR(s.camera->orthographicSize, 8.0f, 1e-4f);
    ExpectSize(&s.fullScreen->gameObject(), 720, 1600, "full-screen refiner after the resize");
    EXPECT_TRUE(s.cover->above->activeSelf());
    driver.Frame(3);
    EXPECT_EQ(raised, 1);
}

TEST(ScreenFit, SubscriptionsEndWithTheirAdjusterAndAreNotRepeatedAtSceneLoads) {
    // Scene 1 holds a refiner and a cover; kept-alive roots hold the camera
    // and adjusters that hear every scene load.
    TestDriver driver([](Engine& e) {
        e.RegisterScene(1, "Fit", [](Engine& engine) {
            GameObject& root = engine.CreateObject("SceneUI");
            root.transform.EnableRect();
            RectObject(root, "Panel", {}).AddComponent<CanvasRefiner>();
            Cover& cover = root.AddComponent<Cover>();
            cover.left = &RectObject(root, "Left", {});
            cover.above = &RectObject(root, "Above", {});
        });
        e.RegisterScene(2, "Empty", [](Engine&) {});
    }, 1080, 1920);
    FitScene kept(driver.engine());
    driver.engine().DontDestroyOnLoad(kept.ui->gameObject());
    driver.engine().DontDestroyOnLoad(kept.fullScreen->gameObject());  // the whole kept UI root
    driver.Frame();
    Signal<>& listeners = kept.ui->onScreenSizeChanged;
    const size_t keptCount = listeners.size();  // two refiners and the cover
    ASSERT_EQ(keptCount, 3u);

    for (int load = 0; load < 3; ++load) {
        driver.Boot(1);
        EXPECT_EQ(listeners.size(), keptCount + 2) << "load " << load;
    }
    driver.Boot(2);
    EXPECT_EQ(listeners.size(), keptCount);

    // Nothing left behind by the destroyed adjusters is called.
    int raised = 0;
    Connection counting = listeners.Connect([&] { ++raised; });
    driver.engine().SetScreenSize(1536, 2048);
    driver.Frame();
    EXPECT_EQ(raised, 1);
    ExpectSize(&kept.fullScreen->gameObject(), 960, 1280, "kept refiner follows");
}
