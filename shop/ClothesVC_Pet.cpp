/*
 * Dresses the preview pig by showing one picture out of a group whose tags follow each other. The
 * show methods hide the rest of the group, and the shown methods read the answer back from the
 * nodes' visibility rather than from a stored number.
 */
#include "shop/ClothesVC_Pet.h"

#include "engine/layout/CSLoader.h"
#include "engine/scene/Director.h"
#include "shop/ShopCatalogue.h"
#include "toolkit/NodeLookup.h"
#include "toolkit/Screens.h"

namespace {

// Shows the child tagged base + n of `parent` and hides the others of base to base + 5.
void showOnly(qe::Node* parent, int base, int n) {
    if (!parent) return;
    // Starting at 0 lets n = 0 show the picture tagged with the base itself, if there is one, and
    // hide garments 1 to 5.
    for (int k = 0; k <= shop::kGarmentsPerCategory; ++k)
        if (qe::Node* picture = parent->getChildByTag(base + k)) picture->setVisible(k == n);
}

int shownOf(const qe::Node* parent, int base) {
    if (!parent) return 0;
    // Starts at 1, so the base picture counts as 0, just like a missing parent or no visible
    // picture.
    for (int k = 1; k <= shop::kGarmentsPerCategory; ++k)
        if (const qe::Node* picture = parent->getChildByTag(base + k); picture && picture->isVisible()) return k;
    return 0;
}

}  // namespace

ClothesVC_Pet::ClothesVC_Pet() = default;

ClothesVC_Pet* ClothesVC_Pet::create() { return catalogue::create<ClothesVC_Pet>(); }

void ClothesVC_Pet::onEnter() {
    qe::ui::Layout::onEnter();
    setContentSize(qe::Director::getInstance().getVisibleSize());
    qe::ui::Helper::doLayout(this);
    qe::ActionTimeline* timeline = qe::CSLoader::createTimeline(kLayoutFile);
    runAction(timeline);
    timeline->play("action1", true);
}

qe::Node* ClothesVC_Pet::body() const {
    qe::Node* panel = getChildByName("Panel");
    return panel ? panel->getChildByName("body") : nullptr;
}

qe::Node* ClothesVC_Pet::part(std::string_view name) const {
    qe::Node* b = body();
    return b ? toolkit::findDescendant(b, name) : nullptr;
}

void ClothesVC_Pet::showAo(int n) { showOnly(body(), kDressTag, n); }

void ClothesVC_Pet::showGiay(int n) {
    showOnly(part("chanP"), kRightShoeTag, n);
    showOnly(part("chanT"), kLeftShoeTag, n);
}

void ClothesVC_Pet::showKinh(int n) { showOnly(part("dau"), kGlassesTag, n); }

int ClothesVC_Pet::shownAo() const { return shownOf(body(), kDressTag); }
// showGiay gives both feet the same number, so the right one answers for the pair.
int ClothesVC_Pet::shownGiay() const { return shownOf(part("chanP"), kRightShoeTag); }
int ClothesVC_Pet::shownKinh() const { return shownOf(part("dau"), kGlassesTag); }
