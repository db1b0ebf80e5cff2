// The desktop backend on SDL's dummy video driver: a real SDL window and software renderer without
// a display. Input is given to SDL as events (as the window system would) and checked where the
// game sees it: touches in design points, the back key, typed text in the attached field.

#include <SDL_image.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/support/OffscreenFixture.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextField.h"

namespace qe::test {
namespace {

class CountingApplication : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director& d = Director::getInstance();
        d.setDesignResolutionSize(640, 1136, ResolutionPolicy::FixedHeight);
        d.setAnimationInterval(1.0 / 120.0);
        scene = Scene::create();
        d.runWithScene(scene);
        ++launches;
        return true;
    }
    void applicationDidEnterBackground() override {
        ++backgrounds;
        Director::getInstance().stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++foregrounds;
        Director::getInstance().startAnimation();
    }
    Scene* scene = nullptr;
    int launches = 0, backgrounds = 0, foregrounds = 0;
};

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        useHeadlessSdl();
        Director::reset();
        sdl::SdlConfig config;
        config.width = 320;  // half the design size: one window point is two design points
        config.height = 568;
        config.vsync = false;
        backend_ = std::make_unique<sdl::SdlBackend>(config);
        ASSERT_TRUE(backend_->open());
        ASSERT_TRUE(backend_->launch(app_));
        backend_->runFrame();
    }
    void TearDown() override {
        if (TextInputTarget* t = ImeDispatcher::shared().attached()) ImeDispatcher::shared().detach(t);
        Director::reset();
        backend_.reset();
    }

    void push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&event);
    }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        if (type == SDL_MOUSEMOTION) {
            e.motion =
                SDL_MouseMotionEvent{type, 0, SDL_GetWindowID(backend_->window()), 0, SDL_BUTTON_LMASK, x, y, 0, 0};
        } else {
            e.button.type = type;
            e.button.windowID = SDL_GetWindowID(backend_->window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    void key(Uint32 type, SDL_Keycode code) {
        SDL_Event e{};
        e.key.type = type;
        e.key.windowID = SDL_GetWindowID(backend_->window());
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = code;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        push(e);
    }
    void text(const char* utf8) {
        SDL_Event e{};
        e.text.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(backend_->window());
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        push(e);
    }
    // Events in, then one frame that delivers them.
    void pump() {
        backend_->pollEvents();
        backend_->runFrame();
    }

    CountingApplication app_;
    std::unique_ptr<sdl::SdlBackend> backend_;
};

TEST_F(SdlBackendTest, TheWindowSetsTheFrameAndTheDesignHeightFillsIt) {
    const Size pixels = backend_->pixelSize();
    EXPECT_EQ(Director::getInstance().getFrameSize(), pixels);
    EXPECT_FLOAT_EQ(Director::getInstance().getWinSize().height, 1136.0f);
    EXPECT_NEAR(Director::getInstance().getWinSize().width, 640.0f, 1.0f);
    EXPECT_EQ(app_.launches, 1);
    EXPECT_GE(backend_->frameCount(), 1u);
}

TEST_F(SdlBackendTest, TheMouseIsTheOneTouchInDesignPoints) {
    std::vector<std::pair<char, Vec2>> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back({'b', t->getLocation()});
        return true;
    };
    listener->onTouchMoved = [&](Touch* t, Event*) { seen.push_back({'m', t->getLocation()}); };
    listener->onTouchEnded = [&](Touch* t, Event*) { seen.push_back({'e', t->getLocation()}); };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, app_.scene);

    mouse(SDL_MOUSEBUTTONDOWN, 160, 284);  // the middle of the window
    mouse(SDL_MOUSEMOTION, 100, 284);
    mouse(SDL_MOUSEBUTTONUP, 10, 10);  // near the top left corner
    pump();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, 'b');
    EXPECT_NEAR(seen[0].second.x, 320, 1);
    EXPECT_NEAR(seen[0].second.y, 568, 1);
    EXPECT_EQ(seen[1].first, 'm');
    EXPECT_NEAR(seen[1].second.x, 200, 1);
    EXPECT_EQ(seen[2].first, 'e');
    EXPECT_NEAR(seen[2].second.x, 20, 1);
    EXPECT_NEAR(seen[2].second.y, 1136 - 20, 1);

    // A move without the button held is no touch.
    mouse(SDL_MOUSEMOTION, 50, 50);
    pump();
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SdlBackendTest, EscapeAndTheBackButtonAreTheBackKey) {
    std::vector<std::pair<KeyCode, bool>> keys;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode code, Event*) { keys.push_back({code, true}); };
    listener->onKeyReleased = [&](KeyCode code, Event*) { keys.push_back({code, false}); };
    Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);

    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYUP, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_AC_BACK);
    key(SDL_KEYUP, SDLK_AC_BACK);
    key(SDL_KEYDOWN, SDLK_q);  // not a key the game knows
    pump();
    const std::vector<std::pair<KeyCode, bool>> expected = {
        {KeyCode::Back, true}, {KeyCode::Back, false}, {KeyCode::Back, true}, {KeyCode::Back, false}};
    EXPECT_EQ(keys, expected);
}

TEST_F(SdlBackendTest, TextInputRunsWhileAFieldIsAttachedAndTypesIntoIt) {
    ui::TextField* field = ui::TextField::create("name", "UTM Cookies.ttf", 30);
    app_.scene->addChild(field);
    pump();
    EXPECT_FALSE(SDL_IsTextInputActive());

    field->attachWithIME();
    pump();
    EXPECT_TRUE(SDL_IsTextInputActive());
    text("Pé");
    text("o");
    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    text("g");
    pump();
    EXPECT_EQ(field->getString(), "Pég");

    // Enter closes the keyboard, as a phone's return key does.
    key(SDL_KEYDOWN, SDLK_RETURN);
    pump();
    pump();
    EXPECT_FALSE(field->getAttachWithIME());
    EXPECT_FALSE(SDL_IsTextInputActive());
}

// The computer's keyboard stands in for the phone's: the field that stands by for typing takes
// what is typed without a click, while it is shown; a hidden one, or one that stopped standing by,
// takes nothing.
TEST_F(SdlBackendTest, TypingGoesToTheFieldStandingByWithoutAClick) {
    Node* panel = Node::create();
    app_.scene->addChild(panel);
    ui::TextField* field = ui::TextField::create("name", "UTM Cookies.ttf", 30);
    panel->addChild(field);
    field->setTypingWithoutTap(true);
    pump();
    EXPECT_TRUE(SDL_IsTextInputActive()) << "the keyboard is on while a field stands by";
    text("Pi");
    pump();
    EXPECT_EQ(field->getString(), "Pi");
    EXPECT_TRUE(field->getAttachWithIME());

    key(SDL_KEYDOWN, SDLK_RETURN);
    pump();
    EXPECT_FALSE(field->getAttachWithIME());
    panel->setVisible(false);
    text("x");
    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    pump();
    EXPECT_EQ(field->getString(), "Pi") << "a field on a hidden panel takes nothing";

    panel->setVisible(true);
    field->setTypingWithoutTap(false);
    pump();
    EXPECT_FALSE(SDL_IsTextInputActive());
    text("y");
    pump();
    EXPECT_EQ(field->getString(), "Pi") << "a field that no longer stands by takes nothing";
}

// "Quit Quillo?" is asked in the window over the game: Return, Y or a click on Yes says yes;
// Escape (the back key again), N or a click on No says no; closing the window asks to quit.
TEST_F(SdlBackendTest, AQuestionInTheWindowIsAnsweredByKeyOrClick) {
    struct Case {
        std::function<void()> answer;
        bool yes;
        bool quits;
    };
    // The window is half the design size; the buttons sit either side of the middle, low in the panel.
    const std::vector<Case> cases = {
        {[this] { key(SDL_KEYDOWN, SDLK_RETURN); }, true, false},
        {[this] { key(SDL_KEYDOWN, SDLK_y); }, true, false},
        {[this] { key(SDL_KEYDOWN, SDLK_ESCAPE); }, false, false},
        {[this] { key(SDL_KEYDOWN, SDLK_n); }, false, false},
        {[this] { mouse(SDL_MOUSEBUTTONUP, 160 + 60, 284 + 50); }, true, false},
        {[this] { mouse(SDL_MOUSEBUTTONUP, 160 - 60, 284 + 50); }, false, false},
        {[this] {
             SDL_Event quit{};
             quit.type = SDL_QUIT;
             push(quit);
         },
         false, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i].answer();
        std::string error;
        EXPECT_EQ(backend_->askYesNo("Quillo", "Quit Quillo?", error), std::optional<bool>(cases[i].yes)) << i;
        EXPECT_EQ(backend_->isQuitRequested(), cases[i].quits) << i;
    }
    // Escape's release after a No is the question's: the game hears no new back key.
    int backs = 0;
    EventListenerKeyboard* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&backs](KeyCode code, Event*) { backs += code == KeyCode::Back; };
    Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    std::string said;
    EXPECT_EQ(backend_->askYesNo("Quillo", "Quit Quillo?", said), std::optional<bool>(false));
    key(SDL_KEYUP, SDLK_ESCAPE);
    pump();
    EXPECT_EQ(backs, 0);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYUP, SDLK_ESCAPE);
    pump();
    EXPECT_EQ(backs, 1) << "the next back key is heard";
    Director::getInstance().getEventDispatcher().removeEventListener(listener);

    if (const char* dir = std::getenv("QUILLO_TEST_SHOTS")) {
        key(SDL_KEYDOWN, SDLK_RETURN);
        std::string error;
        backend_->askYesNo("Quillo", "Quit Quillo?", error);
        const Size px = backend_->pixelSize();
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(px.width), static_cast<int>(px.height),
                                                           32, SDL_PIXELFORMAT_ARGB8888);
        SDL_RenderReadPixels(backend_->renderer()->sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                             shot->pitch);
        IMG_SavePNG(shot, (std::string(dir) + "/quit-question.png").c_str());
        SDL_FreeSurface(shot);
    }
}

// Only the part of the window that changed is drawn again, and a frame that changes nothing draws
// nothing; the window still shows the whole, right picture.
TEST_F(SdlBackendTest, OnlyWhatChangedIsDrawnAgainAndThePictureStaysWhole) {
    auto* back = LayerColor::create({200, 40, 40, 255});
    auto* box = LayerColor::create({40, 40, 220, 255}, 80, 80);
    box->setPosition({100, 100});
    app_.scene->addChild(back);
    app_.scene->addChild(box);
    backend_->runFrame();
    const std::uint64_t drawn = backend_->drawnCount();
    backend_->runFrame();
    backend_->runFrame();
    EXPECT_EQ(backend_->drawnCount(), drawn) << "nothing changed, nothing drawn";

    box->setPosition({400, 800});
    backend_->runFrame();
    EXPECT_EQ(backend_->drawnCount(), drawn + 1);
    // The window's pixels (half the design size): the box where it is now, the back where it was.
    const Size px = backend_->pixelSize();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(px.width * px.height));
    ASSERT_EQ(SDL_RenderReadPixels(backend_->renderer()->sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                   pixels.data(), static_cast<int>(px.width) * 4),
              0);
    const auto at = [&](float designX, float designY) {
        const int x = static_cast<int>(designX * px.width / 640.0f);
        const int y = static_cast<int>((1136.0f - designY) * px.height / 1136.0f);
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(px.width) + static_cast<std::size_t>(x)] &
               0xffffffu;
    };
    EXPECT_EQ(at(440, 840), 0x2828dcu) << "the box at its new place";
    EXPECT_EQ(at(140, 140), 0xc82828u) << "the back where the box was";
    EXPECT_EQ(at(600, 100), 0xc82828u) << "the back elsewhere";
}

// Without OpenGL the picture is drawn in memory and only the changed rectangles reach the window:
// a small move shows a few thousand pixels, not the window's 180,000, and what the window shows is
// pixel for pixel what a screenshot of the same moment holds.
TEST_F(SdlBackendTest, OnlyTheChangedPartsAreShownAndTheWindowShowsTheWholePicture) {
    ASSERT_EQ(backend_->showing(), sdl::SdlBackend::Showing::Memory) << "the dummy driver has no OpenGL";
    auto* back = LayerColor::create({200, 40, 40, 255});
    Texture2D* ball = paintedTexture("test-ball", 40, 40, [](int x, int y) -> Color4B {
        const int dx = x - 20, dy = y - 20;
        return dx * dx + dy * dy < 400 ? Color4B{40, 200, 90, 200} : Color4B{0, 0, 0, 0};
    });
    auto* sprite = Sprite::createWithTexture(ball);
    sprite->setPosition({150, 150});
    app_.scene->addChild(back);
    app_.scene->addChild(sprite);
    backend_->runFrame();
    const Size px = backend_->pixelSize();
    const std::int64_t window = static_cast<std::int64_t>(px.width * px.height);
    EXPECT_EQ(backend_->shownPixels(), window) << "a new picture is shown whole";

    const std::uint64_t drawn = backend_->drawnCount();
    sprite->setPosition({420, 700});
    sprite->setRotation(30);
    backend_->runFrame();
    ASSERT_EQ(backend_->drawnCount(), drawn + 1);
    EXPECT_GT(backend_->shownPixels(), 0);
    EXPECT_LT(backend_->shownPixels(), window / 20) << "the ball's old and new places only";

    SDL_Surface* shown = SDL_GetWindowSurface(backend_->window());
    ASSERT_NE(shown, nullptr);
    sdl::OffscreenRenderer shot(static_cast<int>(px.width), static_cast<int>(px.height));
    ASSERT_TRUE(shot.ok());
    shot.renderRunningScene();
    int differing = 0;
    for (int y = 0; y < shown->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(shown->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * shown->pitch);
        for (int x = 0; x < shown->w; ++x) {
            const Color4B c = shot.pixel(x, y);
            const std::uint32_t expected = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
            differing += (row[x] & 0xffffffu) != expected;
        }
    }
    EXPECT_EQ(differing, 0) << "the window against a screenshot of the same moment";
}

// A frame that stalls the loop (here 400 ms): the frames after it are each one interval of game
// time, and the game catches up a few of them at most, so that it stays about where real time is
// rather than 400 ms ahead of it.
class StallingProbe : public Node {
public:
    static StallingProbe* create() { return createWithInit<StallingProbe>(); }
    bool init() override {
        scheduleUpdate();
        return true;
    }
    void update(float dt) override {
        dts.push_back(dt);
        if (dts.size() == kStallAt) {
            SDL_Delay(kStallMs);
            stallEnd = SDL_GetPerformanceCounter();
        }
        if (dts.size() == kStallAt + kAfter) {
            lastFrame = SDL_GetPerformanceCounter();
            if (quit) quit();
        }
    }
    static constexpr std::size_t kStallAt = 10, kAfter = 40;
    static constexpr Uint32 kStallMs = 400;
    std::vector<float> dts;
    Uint64 stallEnd = 0, lastFrame = 0;
    std::function<void()> quit;
};

TEST_F(SdlBackendTest, AStalledLoopRunsOneIntervalPerFrameAndCatchesUpAFewFramesAtMost) {
    auto* probe = StallingProbe::create();
    probe->quit = [this] { backend_->requestQuit(); };
    app_.scene->addChild(probe);
    EXPECT_EQ(backend_->run(), 0);
    ASSERT_EQ(probe->dts.size(), StallingProbe::kStallAt + StallingProbe::kAfter);
    for (float dt : probe->dts) EXPECT_FLOAT_EQ(dt, 1.0f / 120) << "every frame one interval";
    const double real =
        static_cast<double>(probe->lastFrame - probe->stallEnd) / static_cast<double>(SDL_GetPerformanceFrequency());
    const double game = static_cast<double>(StallingProbe::kAfter) / 120.0;
    // Without the catch-up's limit the game would run the 400 ms it missed on top.
    EXPECT_LT(game, real + 8.0 / 120) << "game time after the stall against real time after it";
}

TEST_F(SdlBackendTest, MinimisingIsTheBackgroundAndClosingLeavesThroughIt) {
    SDL_Event e{};
    e.window.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(backend_->window());
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(e);
    backend_->pollEvents();
    EXPECT_TRUE(backend_->isInBackground());
    EXPECT_EQ(app_.backgrounds, 1);
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    push(e);
    backend_->pollEvents();
    EXPECT_FALSE(backend_->isInBackground());
    EXPECT_EQ(app_.foregrounds, 1);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_EQ(backend_->run(), 0);
    EXPECT_TRUE(backend_->isQuitRequested());
    EXPECT_EQ(app_.backgrounds, 2);
}

TEST_F(SdlBackendTest, TheMixerIsTheAudioDevice) { EXPECT_EQ(AudioEngine::getInstance().recorder(), nullptr); }

}  // namespace
}  // namespace qe::test
