/*
 * Builds the score and best-score display on a game's layer and keeps its texts up to date. build
 * returns a plain struct of raw pointers to nodes it has added to the parent, so copying the panel
 * copies no nodes, and it may be used only while those nodes live.
 */
#include "minigames/ScorePanel.h"

#include <algorithm>
#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "minigames/GameEnd.h"
#include "minigames/GameSprites.h"
#include "state/DataManager.h"

namespace minigames {
namespace {

constexpr float kAnchorX = 0.62f;
constexpr float kTextScaleX = 0.8f;

// Copies the position of `over`, so the picture must be placed first and the label must go on the
// same parent. Adding it is left to the caller.
qe::Label* text(const std::string& value, qe::Node* over) {
    qe::Label* label = qe::Label::createWithTTF(value, std::string(ScorePanel::kFont), ScorePanel::kFontSize);
    label->setTextColor({0, 0, 0, 255});
    label->setScaleX(kTextScaleX);
    label->setPosition(over->getPosition());
    return label;
}

}  // namespace

ScorePanel ScorePanel::build(qe::Node* parent, int index) {
    ScorePanel panel;
    const qe::Size visible = qe::Director::getInstance().getVisibleSize();
    panel.scorePicture = picture(kScorePicture);
    // Both pictures are placed by the score picture's size. With a visible width of 640 and a
    // picture 200 wide, their x are 320 - 72 = 248 and 320 + 132 = 452.
    const qe::Size size = panel.scorePicture->getContentSize();
    panel.scorePicture->setAnchorPoint({kAnchorX, 0.5f});
    panel.scorePicture->setPosition(visible.width / 2 - size.width * 0.36f, visible.height - size.height * 0.6f);
    parent->addChild(panel.scorePicture, kPictureZ);

    panel.bestPicture = picture(kBestPicture);
    panel.bestPicture->setAnchorPoint({kAnchorX, 0.5f});
    panel.bestPicture->setPosition(visible.width / 2 + size.width * 0.66f, panel.scorePicture->getPositionY());
    parent->addChild(panel.bestPicture, kPictureZ);

    // A tampered best (negative) shows as 0 and is beaten by any score.
    panel.best = std::max(0, DataManager::getInstance()->getIntergerWithKey(bestScoreKey(index)));
    panel.scoreText = text("0", panel.scorePicture);
    panel.scoreText->setName("scoreText");
    parent->addChild(panel.scoreText, kTextZ);
    panel.bestText = text(std::to_string(panel.best), panel.bestPicture);
    panel.bestText->setName("bestText");
    parent->addChild(panel.bestText, kTextZ);
    return panel;
}

void ScorePanel::setScore(int score) {
    if (scoreText) scoreText->setString(std::to_string(score));
    // best itself stays as loaded: with 10 stored, a score of 10 leaves the text alone and 11
    // changes it.
    if (bestText && score > best) bestText->setString(std::to_string(score));
}

void ScorePanel::showScore(bool shown) {
    if (scoreText) scoreText->setVisible(shown);
}

}  // namespace minigames
