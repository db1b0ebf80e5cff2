#pragma once

// The score panel of the games built in code (Flappy chicken, Swing chicken, Jump Up): two framed
// pictures at the top of the screen, "GameOverVC_Score.png" and "GameOverVC_HighScore.png", with the
// score and the best score written over them.
//
// Placement, from the visible size W x H and the score picture's size w x h: both pictures have
// the anchor (0.62, 0.5) at z-order 1000; the score picture sits at (W/2 - 0.36 w, H - 0.6 h), the
// best picture at (W/2 + 0.66 w, the same y). Each text is at its picture's position, z-order 1001,
// in "UTM Futura Extra.ttf" size 40, black, horizontally scaled 0.8. The best text starts as the
// stored best of the game ("kHighScore%d"); it follows the score once the score is above it.
//
//     minigames::ScorePanel panel = minigames::ScorePanel::build(this, minigames::kFlappy);
//     panel.setScore(score_);

#include <string_view>

namespace qe {
class Node;
class Sprite;
class Label;
}  // namespace qe

namespace minigames {

struct ScorePanel {
    static constexpr std::string_view kScorePicture = "GameOverVC_Score.png";
    static constexpr std::string_view kBestPicture = "GameOverVC_HighScore.png";
    static constexpr std::string_view kFont = "UTM Futura Extra.ttf";
    static constexpr float kFontSize = 40.0f;
    static constexpr int kPictureZ = 1000;
    static constexpr int kTextZ = 1001;

    qe::Sprite* scorePicture = nullptr;
    qe::Sprite* bestPicture = nullptr;
    qe::Label* scoreText = nullptr;
    qe::Label* bestText = nullptr;
    int best = 0;  // the stored best when the panel was built

    // Builds the panel on `parent` for game `index`; the score text shows "0".
    static ScorePanel build(qe::Node* parent, int index);

    // Shows `score`, and in the best text too when it is above the stored best.
    void setScore(int score);
    // Shows or hides the score text (Swing chicken shows it only from the first tap).
    void showScore(bool shown);
};

}  // namespace minigames
