#pragma once

// The shop's and the events' tests start from the rooms' fixture (a store of its own, the built
// assets, a virtual clock, a recording host) and open the store or the events dialog the way the
// player does, from a room's button.

#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/Alert.h"
#include "dialogs/EventVC.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "rooms/RoomsFixture.h"
#include "shop/ClothesVC.h"
#include "shop/ClothesVC_Pet.h"
#include "shop/FoodVC.h"
#include "shop/StoreVC.h"
#include "state/PayManager.h"
#include "toolkit/NodeLookup.h"

namespace shoptest {

class ShopTest : public roomtest::RoomsTest {
protected:
    void SetUp() override {
        roomtest::RoomsTest::SetUp();
        StoreVC::isMoveDone = true;
    }

    static int coins() { return PayManager::getInstance()->getXu(); }
    static void setCoins(int n) { data().setIntergerWithKey(keys::kSoXu, n); }
    static void setLevel(int n) { data().setIntergerWithKey(keys::kLevelPet, n); }

    // The store opened from room `room` by its store button, its opening transition over.
    StoreVC* openStore(int room) {
        RoomBase* r = openRoom(room);
        if (!r) return nullptr;
        tapNode(find(r, "bt_store"));
        return settleStore();
    }
    StoreVC* settleStore() {
        for (int i = 0; i < 120; ++i) {
            frame();
            if (auto* store = dynamic_cast<StoreVC*>(director().getRunningScene())) return store;
        }
        return nullptr;
    }
    template <typename Page>
    static Page* pageOf(const StoreVC* store) {
        return store ? dynamic_cast<Page*>(store->currentPage()) : nullptr;
    }

    // The alert in front, or null.
    static Alert* shownAlert() {
        qe::Scene* scene = director().getRunningScene();
        if (!scene) return nullptr;
        Alert* found = nullptr;
        for (qe::Node* child : scene->getChildren())
            if (auto* a = dynamic_cast<Alert*>(child)) found = a;
        return found;
    }
    static std::string textOf(const qe::Node* root, std::string_view name) {
        auto* t = dynamic_cast<qe::ui::Text*>(toolkit::findDescendant(root, name));
        return t ? t->getString() : "<none>";
    }
    // Presses one of the alert's buttons and lets it dismiss.
    void answer(Alert* alert, bool ok) {
        ASSERT_NE(alert, nullptr);
        tapNode(find(alert, ok ? "Button_1" : "Button_1_0"));
        run(1.0f);
    }

    // The music started since the last take, by file name.
    static std::vector<std::string> musicStarted() {
        std::vector<std::string> files;
        if (qe::RecordingAudioBackend* rec = qe::AudioEngine::getInstance().recorder())
            for (const qe::AudioRecord& r : rec->take())
                if (r.kind == qe::AudioRecord::Kind::PlayMusic)
                    files.push_back(std::filesystem::path(r.file).filename().string());
        return files;
    }
    static bool visible(const qe::Node* n) { return n && n->isVisible(); }
};

}  // namespace shoptest
