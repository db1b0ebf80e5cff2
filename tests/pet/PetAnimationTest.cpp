/*
 * Checks how PetAnimation assembles a pet from separate animation files, one for each part, and
 * how it plays them. The clothes indices in the store, the Ban need and KyLib::roomID are shared
 * state that decides which files are chosen, so the tests set them before calling create(),
 * createNgu() or createTam(). The parts are then compared by file name in drawing order, by
 * position and by playback. The last tests cover missing files and the end of a one-shot
 * animation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PetFixture.h"
#include "engine/core/Log.h"
#include "pet/PetAnimation.h"

namespace {

using Need = PetPerCent::Need;
using Strings = std::vector<std::string>;

std::string fileOf(const qe::GAFObject* part) { return part ? part->getAsset()->getFileName() : std::string(); }

class PetAnimationTest : public PetRoomTest {
protected:
    // The arguments run head, body, feet, while drawn() lists from the feet up, so wear(3, 2, 5)
    // shows as chan5, than2, dau3.
    void wear(int head, int body, int feet) {
        data().setIntergerWithKey(keys::kDau, head);
        data().setIntergerWithKey(keys::kThan, body);
        data().setIntergerWithKey(keys::kChan, feet);
    }
    // The files of the parts in drawing order, bottom to top.
    static Strings drawn(const PetAnimation& pet) {
        Strings files;
        for (qe::GAFObject* part : pet.parts()) files.push_back(fileOf(part));
        return files;
    }
    float screenHeight() const { return KyLib::getSizeScreen().height; }
};

TEST_F(PetAnimationTest, TheDressedPetStacksFeetBodyHeadAndDirtChosenByTheClothesWorn) {
    wear(3, 2, 5);
    setNeed(Need::Ban, 10.0);
    PetAnimation* pet = PetAnimation::create("Hungry", true);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(drawn(*pet), (Strings{"Hungry_chan5.gaf", "Hungry_than2.gaf", "Hungry_dau3.gaf", "Hungry_ban.gaf"}));
    EXPECT_EQ(fileOf(pet->getHead()), "Hungry_dau3.gaf");
    EXPECT_EQ(fileOf(pet->getBody()), "Hungry_than2.gaf");
    EXPECT_EQ(fileOf(pet->getFeet()), "Hungry_chan5.gaf");
    EXPECT_EQ(fileOf(pet->getDirt()), "Hungry_ban.gaf");
    EXPECT_EQ(pet->getContentSize(), KyLib::getSizeScreen());
}

TEST_F(PetAnimationTest, EveryPartSharesTheHeadsPointWithItsTopAtAFixedScreenHeight) {
    setNeed(Need::Ban, 10.0);
    PetAnimation* pet = PetAnimation::create("Sad", true);
    ASSERT_NE(pet, nullptr);
    // The head's stage fixes x for the whole stack, whatever the other parts' own stages are. The
    // height does not depend on the stage: on a screen 1136 high it is 1136 * 0.833627, about 947.
    const qe::Vec2 centred = PetAnimation::centerScreenPosition(pet->getHead()->getAsset(), pet->getContentSize());
    for (qe::GAFObject* part : pet->parts()) {
        EXPECT_FLOAT_EQ(part->getPositionX(), centred.x) << fileOf(part);
        EXPECT_FLOAT_EQ(part->getPositionY(), screenHeight() * 0.833627f) << fileOf(part);
    }
}

TEST_F(PetAnimationTest, PartsArePlayingLocatorsLoopedAsAsked) {
    for (bool looped : {true, false}) {
        PetAnimation* pet = PetAnimation::create("Normal", looped);
        ASSERT_NE(pet, nullptr);
        // Three because Normal has a head, a body and feet, but no dirt even when the pet is
        // dirty.
        ASSERT_EQ(pet->parts().size(), 3u);
        for (qe::GAFObject* part : pet->parts()) {
            EXPECT_TRUE(part->isLocator());
            EXPECT_TRUE(part->isAnimationRunning());
            EXPECT_EQ(part->isLooped(), looped);
        }
    }
}

// What a name should give: whether it has feet, and whether dirt appears once Ban is below 20. Eat
// and NoEat go without feet, Ban and Normal without dirt.
struct NameCase {
    const char* name;
    bool feet;
    bool dirtWhenDirty;
};

class PetAnimationNames : public PetAnimationTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(PetAnimationNames, FeetAndDirtDependOnTheName) {
    const NameCase& c = GetParam();
    setNeed(Need::Ban, 19.9);
    PetAnimation* pet = PetAnimation::create(c.name, true);
    ASSERT_NE(pet, nullptr);
    EXPECT_NE(pet->getHead(), nullptr);
    EXPECT_NE(pet->getBody(), nullptr);
    EXPECT_EQ(pet->getFeet() != nullptr, c.feet);
    EXPECT_EQ(pet->getDirt() != nullptr, c.dirtWhenDirty);
}

INSTANTIATE_TEST_SUITE_P(Names, PetAnimationNames,
                         ::testing::Values(NameCase{"Eat", false, true}, NameCase{"NoEat", false, true},
                                           NameCase{"Ban", true, false}, NameCase{"Normal", true, false},
                                           NameCase{"Wc", true, true}, NameCase{"touch_cu", true, true},
                                           NameCase{"Listen", true, true}),
                         [](const ::testing::TestParamInfo<NameCase>& p) { return std::string(p.param.name); });

// The limit is strict: exactly 20.0 gives no dirt, 19.9 does.
TEST_F(PetAnimationTest, TheDirtLayerComesOnlyBelowTwentyCleanliness) {
    setNeed(Need::Ban, 20.0);
    EXPECT_EQ(PetAnimation::create("Yawn", true)->getDirt(), nullptr);
    setNeed(Need::Ban, 19.9);
    EXPECT_NE(PetAnimation::create("Yawn", true)->getDirt(), nullptr);
}

// Room 4 puts index 0 in place of the head's and leaves the stored 4 alone, so the same clothes
// give dau4 again once roomID is 1.
TEST_F(PetAnimationTest, InTheBedroomTheHeadIsAlwaysBareButTheBodyStaysDressed) {
    wear(4, 3, 2);
    KyLib::roomID = 4;
    PetAnimation* pet = PetAnimation::create("Normal", true);
    EXPECT_EQ(drawn(*pet), (Strings{"Normal_chan2.gaf", "Normal_than3.gaf", "Normal_dau0.gaf"}));
    KyLib::roomID = 1;
    EXPECT_EQ(fileOf(PetAnimation::create("Normal", true)->getHead()), "Normal_dau4.gaf");
}

// createNgu() leaves out the feet and draws the head over the body. Of the indices worn here just
// the body's 4 is used; the head's 5 gives way to 0.
TEST_F(PetAnimationTest, ASleepingPetHasItsDressedBodyUnderABareHeadAndTheDirtOnTop) {
    wear(5, 4, 3);
    setNeed(Need::Ban, 5.0);
    PetAnimation* pet = PetAnimation::createNgu("ngu_ngu", true);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(drawn(*pet), (Strings{"ngu_ngu_than4.gaf", "ngu_ngu_dau0.gaf", "ngu_ngu_ban.gaf"}));
    EXPECT_EQ(pet->getFeet(), nullptr);
}

// createTam() does not follow the clothes or the need: with 5, 4, 3 worn and Ban at 5 it still
// picks index 0 for both parts and adds no dirt. The usual order is reversed, the body being drawn
// over the head.
TEST_F(PetAnimationTest, TheBathPetIsABareHeadUnderItsPlainBodyWithoutFeetOrDirt) {
    wear(5, 4, 3);
    setNeed(Need::Ban, 5.0);
    PetAnimation* pet = PetAnimation::createTam("dangtam", true);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(drawn(*pet), (Strings{"dangtam_dau0.gaf", "dangtam_than0.gaf"}));
    EXPECT_EQ(pet->getFeet(), nullptr);
    EXPECT_EQ(pet->getDirt(), nullptr);
    EXPECT_FLOAT_EQ(pet->getBody()->getPositionY(), screenHeight() * 0.833627f);
}

TEST_F(PetAnimationTest, AWholeAnimationIsOneFileCentredOnTheScreen) {
    PetAnimation* pet = PetAnimation::createOne("gowc3", false);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(drawn(*pet), Strings{"gowc3.gaf"});
    // The single file takes the head's place, so a whole animation is reached through getHead().
    EXPECT_EQ(pet->getHead()->getLocalZOrder(), 10);
    EXPECT_FALSE(pet->getHead()->isLooped());
    const qe::Rect frame = pet->getHead()->getFrameRect();
    const qe::Size size = pet->getContentSize();
    EXPECT_FLOAT_EQ(pet->getHead()->getPositionX(), (size.width - frame.size.width) * 0.5f - frame.origin.x);
    EXPECT_FLOAT_EQ(pet->getHead()->getPositionY(), frame.origin.y + (size.height + frame.size.height) * 0.5f);
}

// A frame rectangle, a layer size and the point expected for them. For the frame {-50, 20, 300,
// 200} in a layer of 640 by 1136, x is (640 - 300) / 2 + 50 = 220 and y is 20 + (1136 + 200) / 2 =
// 688.
struct CentreCase {
    qe::Rect frame;
    qe::Size layer;
    qe::Vec2 expected;
};

class CentringPoint : public PetAnimationTest, public ::testing::WithParamInterface<CentreCase> {};

// The asset is built from text with one frame and no objects, since the centring needs just the
// frame rectangle.
TEST_P(CentringPoint, PutsTheStageInTheMiddleOfTheLayer) {
    const CentreCase& c = GetParam();
    const std::string text =
        "{\"version\":1,\"frameCount\":1,\"frameRect\":{\"x\":" + std::to_string(c.frame.origin.x) +
        ",\"y\":" + std::to_string(c.frame.origin.y) + ",\"width\":" + std::to_string(c.frame.size.width) +
        ",\"height\":" + std::to_string(c.frame.size.height) + "}}";
    qe::RefPtr<qe::GAFAsset> asset(qe::GAFAsset::createWithText(text, "centring.gaf"));
    ASSERT_TRUE(asset);
    const qe::Vec2 p = PetAnimation::centerScreenPosition(asset.get(), c.layer);
    EXPECT_FLOAT_EQ(p.x, c.expected.x);
    EXPECT_FLOAT_EQ(p.y, c.expected.y);
}

// x = (W - w) / 2 - minX, y = minY + (H + h) / 2.
INSTANTIATE_TEST_SUITE_P(Frames, CentringPoint,
                         ::testing::Values(CentreCase{{0, 0, 420, 640}, {640, 1136}, {110, 888}},
                                           CentreCase{{-50, 20, 300, 200}, {640, 1136}, {220, 688}},
                                           CentreCase{{10, -30, 100, 100}, {852, 1136}, {366, 588}}));

TEST_F(PetAnimationTest, AMissingAnimationGivesAnEmptyLayerAndALogLine) {
    qe::LogCapture log;
    PetAnimation* pet = PetAnimation::create("NoSuchMood", true);
    ASSERT_NE(pet, nullptr);
    EXPECT_TRUE(pet->parts().empty());
    EXPECT_TRUE(log.contains("NoSuchMood_dau0.gaf"));
    // The layer still stands where the rooms put it.
    room_->addChild(pet, 2);
    // Runs frames with no parts at all, to check that the empty layer can stay in a running room.
    run(1.0);
}

TEST_F(PetAnimationTest, AClothesIndexWithNoFilesLeavesOnlyThatPartEmpty) {
    // A damaged store could hold any number under "kDau".
    wear(99, 1, 1);
    qe::LogCapture log;
    PetAnimation* pet = PetAnimation::create("Normal", true);
    ASSERT_NE(pet, nullptr);
    // A missing head stays null and is not replaced by index 0, so code that uses getHead() has to
    // allow for null.
    EXPECT_EQ(pet->getHead(), nullptr);
    EXPECT_EQ(drawn(*pet), (Strings{"Normal_chan1.gaf", "Normal_than1.gaf"}));
    EXPECT_TRUE(log.contains("Normal_dau99.gaf")) << log.text();
}

TEST_F(PetAnimationTest, AOneShotAnimationReportsItsEndOnTheHead) {
    PetAnimation* pet = PetAnimation::create("touch_tatL", false);
    ASSERT_NE(pet, nullptr);
    room_->addChild(pet, 2);
    int ends = 0;
    pet->getHead()->setAnimationFinishedPlayDelegate([&ends](qe::GAFObject*) { ++ends; });
    // The length is frames divided by frames per second; 48 frames at 24, for example, last 2
    // seconds. The runs stop 0.1 seconds before the end, 0.1 after it and 2 seconds later still,
    // which shows that the delegate fires once and not again.
    const double seconds = pet->getHead()->getTotalFrameCount() / pet->getHead()->getFps();
    run(seconds - 0.1, 0.05);
    EXPECT_EQ(ends, 0);
    run(0.2, 0.05);
    EXPECT_EQ(ends, 1);
    run(2.0, 0.05);
    EXPECT_EQ(ends, 1);
    // All parts of one animation are as long as its head, so they end together.
    for (qe::GAFObject* part : pet->parts()) EXPECT_TRUE(part->isDone()) << fileOf(part);
}

}  // namespace
