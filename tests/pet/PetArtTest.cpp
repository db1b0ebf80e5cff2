// The built pet animations against what the rooms ask for: every animation name the rooms show,
// in every clothes index the wardrobe can store, assembles with all of its parts, every picture
// they use is there, the parts of one animation are equally long, the frames really move, and each
// garment looks different from the others.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "PetFixture.h"
#include "engine/core/Log.h"
#include "pet/PetAnimation.h"

namespace {

using Need = PetPerCent::Need;

// The wardrobe sells five of each garment; 0 is none worn.
constexpr int kLastGarment = 5;

// What the rooms show with PetAnimation::create: the moods, the touch reactions, listening, and the
// kitchen's eating (which has no feet).
const char* const kDressed[] = {"Normal",     "Wc",        "Hungry",   "Yawn",        "Sad",    "Ban", "touch_tatL",
                                "touch_tatR", "touch_leg", "touch_cu", "touch_notok", "Listen", "Eat", "NoEat"};
// The bedroom's sleep animations (createNgu).
const char* const kAsleep[] = {"ngu_start", "ngu_ngu", "ngu_touch", "ngu_tinh"};
// The bathroom's whole animations (createOne), besides "gowc<k>" for every shoes index.
const char* const kWhole[] = {"beforetam_ban", "beforetam_sach", "tamxong"};

bool hasFeet(const std::string& name) { return name != "Eat" && name != "NoEat"; }
bool hasDirt(const std::string& name) { return name != "Ban" && name != "Normal"; }

class PetArtTest : public PetRoomTest {
protected:
    void SetUp() override {
        PetRoomTest::SetUp();
        setNeed(Need::Ban, 5.0);  // dirty, so that the dirt parts are asked for too
    }
    void wearAll(int k) {
        data().setIntergerWithKey(keys::kDau, k);
        data().setIntergerWithKey(keys::kThan, k);
        data().setIntergerWithKey(keys::kChan, k);
    }
    // Every picture of every part has loaded, and every part is as long as the head.
    static void expectComplete(const PetAnimation& pet) {
        ASSERT_NE(pet.getHead(), nullptr);
        for (qe::GAFObject* part : pet.parts()) {
            SCOPED_TRACE(part->getAsset()->getFileName());
            EXPECT_EQ(part->getTotalFrameCount(), pet.getHead()->getTotalFrameCount());
            EXPECT_FLOAT_EQ(part->getFps(), pet.getHead()->getFps());
            EXPECT_FALSE(part->getSubObjects().empty());
            for (const qe::RefPtr<qe::Sprite>& sprite : part->getSubObjects())
                EXPECT_GT(sprite->getContentSize().width, 0.0f) << sprite->getName();
        }
    }
    static std::set<std::string> picturesOf(const qe::GAFObject* part) {
        std::set<std::string> pictures;
        for (const qe::GAFTimelineObject& o : part->getAsset()->getData().objects) pictures.insert(o.picture);
        return pictures;
    }
};

TEST_F(PetArtTest, EveryDressedAnimationHasEveryPartInEveryClothesIndex) {
    qe::LogCapture log;
    for (const char* name : kDressed) {
        for (int k = 0; k <= kLastGarment; ++k) {
            SCOPED_TRACE(std::string(name) + " with clothes " + std::to_string(k));
            wearAll(k);
            for (int room : {1, 4}) {
                KyLib::roomID = room;
                PetAnimation* pet = PetAnimation::create(name, true);
                ASSERT_NE(pet, nullptr);
                EXPECT_NE(pet->getBody(), nullptr);
                EXPECT_EQ(pet->getFeet() != nullptr, hasFeet(name));
                EXPECT_EQ(pet->getDirt() != nullptr, hasDirt(name));
                expectComplete(*pet);
            }
        }
    }
    EXPECT_EQ(log.text(), "");
}

TEST_F(PetArtTest, EverySleepAnimationHasEveryPartInEveryDressIndex) {
    qe::LogCapture log;
    KyLib::roomID = 4;
    for (const char* name : kAsleep) {
        for (int k = 0; k <= kLastGarment; ++k) {
            SCOPED_TRACE(std::string(name) + " with clothes " + std::to_string(k));
            wearAll(k);
            PetAnimation* pet = PetAnimation::createNgu(name, false);
            ASSERT_NE(pet, nullptr);
            EXPECT_NE(pet->getBody(), nullptr);
            EXPECT_NE(pet->getDirt(), nullptr);
            expectComplete(*pet);
        }
    }
    EXPECT_EQ(log.text(), "");
}

TEST_F(PetArtTest, TheBathAndToiletAnimationsAreThere) {
    qe::LogCapture log;
    PetAnimation* bath = PetAnimation::createTam("dangtam", true);
    ASSERT_NE(bath, nullptr);
    EXPECT_NE(bath->getBody(), nullptr);
    expectComplete(*bath);
    std::vector<std::string> whole(std::begin(kWhole), std::end(kWhole));
    for (int k = 0; k <= kLastGarment; ++k) whole.push_back("gowc" + std::to_string(k));
    for (const std::string& name : whole) {
        SCOPED_TRACE(name);
        PetAnimation* pet = PetAnimation::createOne(name, true);
        ASSERT_NE(pet, nullptr);
        expectComplete(*pet);
    }
    EXPECT_EQ(log.text(), "");
}

TEST_F(PetArtTest, EveryAnimationMoves) {
    std::vector<std::string> heads;
    for (const char* name : kDressed) heads.push_back(std::string(name) + "_dau0.gaf");
    for (const char* name : kAsleep) heads.push_back(std::string(name) + "_dau0.gaf");
    heads.push_back("dangtam_dau0.gaf");
    for (const char* name : kWhole) heads.push_back(std::string(name) + ".gaf");
    heads.push_back("gowc0.gaf");
    for (const std::string& file : heads) {
        SCOPED_TRACE(file);
        qe::GAFAsset* asset = qe::GAFAsset::create(file);
        ASSERT_NE(asset, nullptr);
        EXPECT_GE(asset->getTotalFrameCount(), 12);  // half a second or more
        // Some piece changes its place, turn, size, opacity or visibility during the play.
        bool moves = false;
        for (const qe::GAFTimelineObject& o : asset->getData().objects)
            for (std::size_t i = 1; i < o.keys.size() && !moves; ++i) {
                const qe::GAFKey& a = o.keys[i - 1];
                const qe::GAFKey& b = o.keys[i];
                moves = a.position != b.position || a.rotation != b.rotation || a.scale != b.scale ||
                        a.opacity != b.opacity || a.visible != b.visible;
            }
        EXPECT_TRUE(moves);
    }
}

TEST_F(PetArtTest, EachGarmentLooksDifferentInEveryAnimation) {
    for (const char* name : kDressed) {
        SCOPED_TRACE(name);
        std::set<std::set<std::string>> heads, bodies, feet;
        for (int k = 0; k <= kLastGarment; ++k) {
            wearAll(k);
            PetAnimation* pet = PetAnimation::create(name, true);
            ASSERT_NE(pet, nullptr);
            ASSERT_NE(pet->getHead(), nullptr);
            heads.insert(picturesOf(pet->getHead()));
            bodies.insert(picturesOf(pet->getBody()));
            if (pet->getFeet()) feet.insert(picturesOf(pet->getFeet()));
        }
        EXPECT_EQ(heads.size(), 6u);
        EXPECT_EQ(bodies.size(), 6u);
        EXPECT_EQ(feet.size(), hasFeet(name) ? 6u : 0u);
    }
}

}  // namespace
