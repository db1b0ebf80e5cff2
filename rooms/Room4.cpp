#include "rooms/Room4.h"

#include "toolkit/NodeLookup.h"

void Room4::setSleepHintVisible(bool visible) {
    if (qe::Node* hint = toolkit::findDescendant(this, "gay2")) hint->setVisible(visible);
}

void Room4::showSleeping() { bedroom_.playAni_Ngu("ngu_ngu", true, BedroomSleep::Kind::Loop); }
