#pragma once

// The first screen of every launch ("Loading.csb"). While it shows a progress bar, the home rooms'
// atlases are loaded one after another (ZoAtlasLoader); when the last one is in memory it opens the
// first real screen with a 0.5 s fade through white: the naming scene on a fresh installation,
// else the bedroom when the pet sleeps, else the living room.
//
// Nodes of its layout: "background" with "progressbar" (the bar) and "Image_1" with
// "label_loading" (the progress text) under it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/SceneCatalogue.h"
#include "app/ZoAtlasLoader.h"
#include "engine/layout/HandlerOwner.h"
#include "engine/scene/Scene.h"

namespace qe::ui {
class LoadingBar;
class Text;
}  // namespace qe::ui

class LoadingScene : public qe::Scene, public qe::HandlerOwner, public ZoAtlasLoaderDelegate {
public:
    static constexpr std::string_view kLayoutFile = "Loading.csb";
    static constexpr std::string_view kMusic = "sound_bg_loading.mp3";
    // Seconds of the fade through white into the first screen.
    static constexpr float kFadeSeconds = 0.5f;

    static LoadingScene* create() { return catalogue::create<LoadingScene>(); }
    const char* className() const override { return "LoadingScene"; }

    LoadingScene();
    ~LoadingScene() override;

    void didLoadFromCSB() override;
    // A new window size: the scene takes it and centres its picture again.
    bool visibleSizeChanged(const qe::Size& visible) override;
    void onEnter() override;
    void onExit() override;

    // Progress after atlas `index` (from 0) of the list: the text and the bar.
    void onAtlasLoaded(int index) override;
    // Destroys the loader, then startPlayGame.
    void onAllAtlasesLoaded() override;
    // Builds the first screen and replaces this scene by it. When it cannot be built the loading
    // screen stays (one log line).
    void startPlayGame();

    // The layout file of the first screen, from the stored state.
    static std::string_view firstScreenFile();
    // "Loading 25 %"; below 10 with a leading zero: "Loading 05 %".
    static std::string progressText(int percent);

    const std::vector<std::string>& getAtlasList() const { return atlases_; }
    // The loader while loading; null before and after.
    ZoAtlasLoader* getLoader() const { return loader_.get(); }
    // The first screen startPlayGame asked for; empty before.
    const std::string& getFirstScreenRequested() const { return firstScreen_; }

private:
    std::vector<std::string> atlases_;
    qe::Node* background_ = nullptr;  // in the tree; valid while the scene lives
    qe::ui::LoadingBar* progressBar_ = nullptr;
    qe::ui::Text* labelLoading_ = nullptr;
    std::unique_ptr<ZoAtlasLoader> loader_;
    std::string firstScreen_;
};
