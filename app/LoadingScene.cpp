#include "app/LoadingScene.h"

#include <array>
#include <cstdio>

#include "engine/asset/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transitions.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "state/DataManager.h"
#include "state/GameKeys.h"
#include "state/KyLib.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/Screens.h"

namespace {

// The home rooms' atlases, in loading order.
constexpr std::array<const char*, 4> kRoomAtlases = {"Pet2_Button.plist", "Pet2_R2.plist", "Pet2_R3_1.plist",
                                                     "Pet2_R4.plist"};
// Only screens with high-resolution art load the mini-game character's atlas up front.
constexpr const char* kHighResolutionAtlas = "ninja.plist";
// The loading screen's own pictures, released when it is left.
constexpr std::array<const char*, 4> kLoadingPictures = {"loading_BG.jpg", "loading_pet.png", "loading_pro_bg.png",
                                                         "loading_pro_load.png"};
constexpr const char* kLoadingText = "Loading...   ";

}  // namespace

LoadingScene::LoadingScene() = default;
LoadingScene::~LoadingScene() = default;

void LoadingScene::didLoadFromCSB() {
    using toolkit::Search;
    background_ = toolkit::lookUp<qe::Node>(this, "background", kLayoutFile, Search::Direct);
    progressBar_ = toolkit::lookUp<qe::ui::LoadingBar>(background_, "progressbar", kLayoutFile, Search::Direct);
    qe::Node* panel = toolkit::lookUp<qe::Node>(background_, "Image_1", kLayoutFile, Search::Direct);
    labelLoading_ = toolkit::lookUp<qe::ui::Text>(panel, "label_loading", kLayoutFile, Search::Direct);
    if (progressBar_) progressBar_->setPercent(0.0f);
    setContentSize(KyLib::getSizeScreen());
    qe::ui::Helper::doLayout(this);
}

bool LoadingScene::visibleSizeChanged(const qe::Size& visible) {
    setContentSize(visible);
    // The layout places "background" at the middle of the scene.
    if (background_) background_->setPosition({visible.width / 2, visible.height / 2});
    qe::ui::Helper::doLayout(this);
    return true;
}

void LoadingScene::onEnter() {
    qe::Scene::onEnter();
    // Low needs get the long reminder delay from now on.
    KyLib::isCancelPush = true;
    // Entering again while loading (a scene pushed over this one and popped) keeps the loader going.
    if (loader_) return;

    atlases_.assign(kRoomAtlases.begin(), kRoomAtlases.end());
    if (labelLoading_) labelLoading_->setString(kLoadingText);
    if (qe::Director::getInstance().getContentScaleFactor() > 1.0f) atlases_.emplace_back(kHighResolutionAtlas);

    loader_ = std::make_unique<ZoAtlasLoader>(atlases_);
    loader_->setDelegate(this);
    loader_->start();

    if (!DataManager::getInstance()->getBoolWithKey(keys::kSoundMute))
        qe::AudioEngine::getInstance().playBackgroundMusic(kMusic, true);
}

void LoadingScene::onExit() {
    qe::Scene::onExit();
    // The music goes on into the next screen until that one starts its own.
    qe::TextureCache& textures = qe::TextureCache::getInstance();
    for (const char* picture : kLoadingPictures) textures.removeTextureForKey(picture);
}

std::string LoadingScene::progressText(int percent) {
    char text[32];
    if (percent > 9)
        std::snprintf(text, sizeof text, "Loading %d %%", percent);
    else
        std::snprintf(text, sizeof text, "Loading 0%d %%", percent);
    return text;
}

void LoadingScene::onAtlasLoaded(int index) {
    const int count = static_cast<int>(atlases_.size());
    if (count == 0) return;
    const int percent = (index + 1) * 100 / count;
    if (labelLoading_) labelLoading_->setString(progressText(percent));
    if (progressBar_) progressBar_->setPercent(static_cast<float>(percent));
}

void LoadingScene::onAllAtlasesLoaded() {
    // Called from inside the loader, which is built to be destroyed here.
    loader_.reset();
    startPlayGame();
}

std::string_view LoadingScene::firstScreenFile() {
    DataManager* data = DataManager::getInstance();
    if (data->getBoolWithKey(keys::kisAddAge))
        return data->getBoolWithKey(keys::kPetIsSleep) ? "Room4.csb" : "Room1.csb";
    return "AddNameVC.csb";
}

void LoadingScene::startPlayGame() {
    firstScreen_ = std::string(firstScreenFile());
    qe::Scene* next = toolkit::createScene(firstScreen_);
    if (!next) {
        qe::logError("loading: the first screen \"%s\" could not be built; the loading screen stays",
                     firstScreen_.c_str());
        return;
    }
    qe::Director::getInstance().replaceScene(qe::TransitionFade::create(kFadeSeconds, next, qe::Color3B::WHITE));
}
