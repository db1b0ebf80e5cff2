// The pet's animation files (".gaf", the project's JSON timeline format, docs/gaf-format.md), all
// made from one parametric pig: every animation is a pose function of time (where the body, head,
// arms, feet and ears are, which eyes and mouth show, which props float about), sampled at 24
// frames a second and cut into one file per body part and garment:
//
//   <name>_dau<k>.gaf   head, face and glasses k (k = 0: none), plus the mood's floating props
//   <name>_than<k>.gaf  tail, body, dress k and arms
//   <name>_chan<k>.gaf  both feet in shoes k
//   <name>_ban.gaf      the dirt over head and body, with a fly
//   <name>.gaf          the whole pig in one file (toilet and bath scenes)
//
// The part files of one animation share one stage (420 x 640 points, the pig's centre at
// (210, 379)) and one frame count, so that stacked at one point and started together they move as
// one pig. A looped animation ends where it starts.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "PetArt.h"
#include "Registry.h"

namespace petart {
namespace {

// Turns seconds into frames in frameCount, frames back into seconds in poseAt and makeFile, and
// goes into the JSON as the rate. Because all of them read it here, the sampled times and the
// stated rate stay in step.
constexpr double kFps = 24;
// makeFile halves this for the pig's x, so the pig stays in the middle if the width changes. The
// two heights below are plain numbers and would have to be moved by hand.
constexpr double kStageW = 420;
constexpr double kStageH = 640;
// The pig's centre on the stage of the dressed parts (their stage top is placed at a fixed height
// of the screen, so this puts the pig's middle at 40 % of the screen in the living room), and on
// the stage of the whole animations (which are centred on the screen).
constexpr double kPartsCentreY = 379;
constexpr double kWholeCentreY = 320;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double lerp(double a, double b, double t) { return a + (b - a) * t; }
// Eases in and out: the slope is zero at both ends, so movements start and stop without a jerk.
// Clamping first makes the result hold at 0 or 1 outside the range. For example, t = 0.25 gives
// 0.0625 * 2.5 = 0.156.
double smooth(double t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}
// 0 before a, rising to 1 at b.
double ramp(double t, double a, double b) { return smooth((t - a) / (b - a)); }
// Up from a to the middle, down again by b: 0..1..0.
double bump(double t, double a, double b) {
    // Outside a..b the sine would go negative or swing up again, so the value is cut to 0 there.
    // With a = 0.5 and b = 1.5 the peak of 1 is at t = 1.0.
    if (t <= a || t >= b) return 0;
    return std::sin(M_PI * (t - a) / (b - a));
}
// Starts at 0 and rises; `phase` is a fraction of a period, so 0.5 gives the opposite sign. A pose
// closes its loop when the periods it uses fit a whole number of times into the duration, which is
// why many are written as T, T / 2 or T / 4.
double wave(double t, double period, double phase = 0) { return std::sin(2 * M_PI * (t / period + phase)); }
// Gives a value from 0 up to but not including 1, for negative input too, because floor rounds
// downwards.
double frac(double v) { return v - std::floor(v); }

// --- the pose ----------------------------------------------------------------------------------------

enum class Eyes { Open, Half, Line, Sleep, Happy, Squeeze, Wide };
enum class Mouth { Smile, Frown, Open, Laugh, Flat, Wavy, O };
enum class Brows { None, Sad, Angry, Up };

// Pose::prop fills these fields by position, so a change of their order here must be repeated
// there.
struct Prop {
    enum class Attach { Head, Stage };  // head-local (turns with the head) or from the pig's centre
    enum class Layer { Head, Body };    // the part file that carries it
    std::string id;                     // one track per id
    std::string picture;
    Attach attach = Attach::Stage;
    Layer layer = Layer::Head;
    // Points from the attachment's origin, with y downwards, so a negative y lies above it. The
    // one scale applies to width and height alike.
    double x = 0, y = 0, scale = 1, rotation = 0;
    int opacity = 255;
};

// The defaults are the pig at rest. poseAt starts from a fresh Pose for each frame, so a pose
// function sets just what differs from rest, and nothing carries over from the frame before.
struct Pose {
    // Scaling and turning happen about the bottom middle of the body. The head, tail and arms
    // follow the body, but the feet do not: emitFeet places them from the pig's centre, so they
    // stay planted while the body sways.
    double bodyX = 0, bodyY = 0, bodySX = 1, bodySY = 1, bodyRot = 0;
    // headRot is added to the body's rotation, while headX and headY are added after the neck has
    // been turned and so run along the stage's axes.
    double headX = 0, headY = 0, headRot = 0;
    double armL = 4, armR = -4;  // degrees clockwise from hanging; + lifts the left arm outwards
    // Offsets from each foot's resting place along the stage's axes. A positive footLX and a
    // negative footRX bring the feet together, and a negative y lifts a foot.
    double footLX = 0, footLY = 0, footLRot = 0, footRX = 0, footRY = 0, footRRot = 0;
    double earL = 0, earR = 0;
    double tail = 0;
    Eyes eyesL = Eyes::Open, eyesR = Eyes::Open;
    // The shifts are head-local, so the eyes keep their place on a tilted head. The glasses do not
    // follow them.
    double eyeSY = 1, eyeDX = 0, eyeDY = 0;
    Mouth mouth = Mouth::Smile;
    double mouthSX = 1, mouthSY = 1, mouthDY = 0;
    Brows brows = Brows::None;
    bool blush = false;
    bool mud = false;  // the animation shows the dirt itself (it has no separate dirt part)
    std::vector<Prop> props;

    void eyes(Eyes e) { eyesL = eyesR = e; }
    // Height and width move in opposite directions, the width by half as much: an amount of 0.025
    // peaks at 1.025 high and 0.9875 wide. Both scales are assigned, not added to, so a pose that
    // stretches the body further must do so after this call.
    void breathe(double t, double period, double amount) {
        bodySY = 1 + amount * wave(t, period);
        bodySX = 1 - amount * 0.5 * wave(t, period);
    }
    // Covers three frames at 24 a second. It overwrites both eyes, so it must come after the pose
    // has chosen its eyes; outside the interval it leaves them alone.
    void blink(double t, double at) {
        if (t >= at && t < at + 0.125) eyes(Eyes::Line);
    }
    void prop(std::string id, std::string picture, Prop::Attach attach, double x, double y, double scale = 1,
              double rotation = 0, int opacity = 255, Prop::Layer layer = Prop::Layer::Head) {
        props.push_back({std::move(id), std::move(picture), attach, layer, x, y, scale, rotation, opacity});
    }
};

using PoseFn = void (*)(Pose&, double t, double duration);

// A fly circling the head (t in seconds); `id` names its track.
void fly(Pose& p, const std::string& id, double t, double phase) {
    // One lap a second on an ellipse 300 points wide and 100 high, centred 250 above the pig's
    // centre. `phase` is a fraction of a lap, so 0 and 0.5 put two flies opposite each other. The
    // picture tilts one way on the right half and the other way on the left.
    const double a = 2 * M_PI * (t / 1.0 + phase);
    p.prop(id, "pet_fly.png", Prop::Attach::Stage, 150 * std::cos(a), -250 + 50 * std::sin(a), 1.4,
           std::cos(a) > 0 ? 15 : -15);
}

// Props that rise and fade: `count` staggered copies over `period` seconds.
void rising(Pose& p, const std::string& id, const std::string& picture, double t, double period, int count, double x0,
            double y0, double dx, double dy, double s0, double s1, Prop::Attach attach = Prop::Attach::Stage) {
    // The copies are spread evenly over the cycle: with three of them they start at 0, 1/3 and 2/3
    // of the way. The index is added to the id so that each copy gets a track of its own.
    for (int i = 0; i < count; ++i) {
        const double f = frac(t / period + static_cast<double>(i) / count);
        // Fades in over the first fifth of the path and out over the last quarter. Opacity is 0
        // where f wraps round, which hides the jump from the top back to the start.
        const int opacity = static_cast<int>(255 * std::min(1.0, std::min(f * 5, (1 - f) * 4)));
        // The sine adds a sideways sway of up to 8 points to the straight path from (x0, y0) along
        // (dx, dy).
        p.prop(id + std::to_string(i), picture, attach, x0 + dx * f + 8 * std::sin(f * 6.0), y0 + dy * f,
               lerp(s0, s1, f), 0, opacity);
    }
}

// --- the moods and reactions ---------------------------------------------------------------------------

void poseNormal(Pose& p, double t, double T) {
    // The periods below are T, T / 2 and T / 4, so everything is back at its starting value when
    // the loop restarts.
    p.breathe(t, T, 0.025);
    p.headRot = 3 * wave(t, T);
    p.tail = 15 * wave(t, T / 4);
    p.armL = 6 + 3 * wave(t, T);
    // Angles count clockwise on both sides, so the mirror image of a left arm is the same angle
    // with its sign changed. The ears work the same way.
    p.armR = -p.armL;
    p.earL = -3 * wave(t, T / 2);
    p.earR = -p.earL;
    p.blink(t, 1.6);
}

void poseWc(Pose& p, double t, double T) {
    // The potty dance: knees together, feet stamping in turn, both hands on the belly.
    p.bodyX = 6 * wave(t, T / 4);
    p.bodyRot = 2 * wave(t, T / 4);
    p.footLX = 12;
    p.footRX = -12;
    // The feet take opposite halves of one wave: while it is positive the left foot lifts by up to
    // 14 points and the right stays down, then they swap. They are therefore not both off the
    // ground at once.
    p.footLY = -14 * std::max(0.0, wave(t, T / 2));
    p.footRY = -14 * std::max(0.0, -wave(t, T / 2));
    p.armL = -38 + 4 * wave(t, T / 6);
    p.armR = 38 - 4 * wave(t, T / 6);
    p.brows = Brows::Sad;
    p.mouth = Mouth::Wavy;
    p.blush = true;
    // The drop slides 50 points down the side of the head once per loop and fades over the last
    // third, so its return to the top is not seen.
    const double f = frac(t / T);
    p.prop("sweat", "pet_sweat.png", Prop::Attach::Head, 112, -50 + 50 * f, 1, 0,
           static_cast<int>(255 * std::min(1.0, (1 - f) * 3)));
}

void poseHungry(Pose& p, double t, double T) {
    p.breathe(t, T, 0.02);
    p.armR = 44 + 14 * wave(t, T / 2);  // rubbing the belly
    p.armL = 8;
    p.headRot = -6;
    p.eyeDX = 3;
    p.eyeDY = -4;
    p.brows = Brows::Sad;
    p.mouth = Mouth::O;
    // The mouth's height swings between 0.8 and 1.2 on the same wave as the rubbing arm, so the
    // two move together.
    p.mouthSY = 1 + 0.2 * wave(t, T / 2);
    p.blink(t, 1.2);
    // The drool grows from 0.6 towards full size during the loop and then starts small again.
    p.prop("drool", "pet_drool.png", Prop::Attach::Head, 16, kMouthY + 26, 0.6 + 0.4 * frac(t / T));
    p.prop("thought", "pet_thought.png", Prop::Attach::Stage, 120, -250 + 6 * wave(t, T), 1);
}

void poseYawn(Pose& p, double t, double T) {
    // Sleepy between yawns (half-shut eyes); the yawn opens the mouth wide and stretches the arms.
    const double s = t / T;
    // Must come before bodySY is increased below, because breathe assigns it and would wipe out
    // the stretch.
    p.breathe(t, T, 0.02);
    p.eyes(Eyes::Half);
    p.mouth = Mouth::Flat;
    // With the 3 second duration the yawn runs from 0.45 s to 2.4 s and peaks at about 1.43 s. The
    // arms, head, ears and body are scaled by it and so return to rest by themselves.
    const double open = bump(s, 0.15, 0.8);
    // Pictures can't blend, so the mouth is swapped once the yawn has begun. It starts at a height
    // of about 0.74 and grows to 1.5 at the peak, which keeps the swap small.
    if (open > 0.15) {
        p.mouth = Mouth::Open;
        p.mouthSY = 0.6 + 0.9 * open;
        p.mouthSX = 1 + 0.3 * open;
        p.mouthDY = 12 * open;
        p.eyes(Eyes::Line);
    }
    p.armL = 4 + 140 * open;
    p.armR = -p.armL;
    p.headY = -10 * open;
    p.bodySY += 0.04 * open;
    p.earL = -10 * open;
    p.earR = 10 * open;
    // The tear slides down during the later part of the yawn; the factor 30 moves it 12 points
    // over the whole window.
    if (s > 0.55 && s < 0.95)
        p.prop("tear", "pet_tear.png", Prop::Attach::Head, -kEyeX - 22, kEyeY + 10 + 30 * (s - 0.55), 0.7);
}

void poseSad(Pose& p, double t, double T) {
    p.headY = 10;
    p.headRot = -4 + 2 * wave(t, T);
    p.eyes(Eyes::Half);
    p.brows = Brows::Sad;
    p.mouth = Mouth::Frown;
    // The absolute value makes two dips out of each wave, so a period of T / 3 gives six small
    // sobs per loop, each pressing the body down by 2 %.
    p.bodySY = 1 - 0.02 * std::fabs(wave(t, T / 3));
    p.armL = 2;
    p.armR = -2;
    p.earL = -24;
    p.earR = 24;
    // One tear per eye, half a cycle apart, so they fall in turn. Each falls 90 points twice per
    // loop and fades over the last third of its way.
    for (int i = 0; i < 2; ++i) {
        const double side = i == 0 ? -1 : 1;
        const double f = frac(t / (T / 2) + i * 0.5);
        p.prop("tear" + std::to_string(i), "pet_tear.png", Prop::Attach::Head, side * (kEyeX + 6), kEyeY + 22 + 90 * f,
               0.9, 0, static_cast<int>(255 * std::min(1.0, (1 - f) * 3)));
    }
}

void poseBan(Pose& p, double t, double T) {
    // Makes emitBody and emitHead draw the dirt into their own files. poseBeforeBathDirty calls
    // this function and gets the dirt and the flies that way.
    p.mud = true;
    p.breathe(t, T, 0.02);
    p.bodyRot = 2 * wave(t, T / 2);
    p.eyes(Eyes::Half);
    p.brows = Brows::Sad;
    p.mouth = Mouth::Wavy;
    p.armR = -(110 + 15 * wave(t, T / 6));  // scratching
    p.armL = 5;
    p.earL = -8 * std::max(0.0, wave(t, T / 4));
    fly(p, "fly0", t, 0);
    fly(p, "fly1", t, 0.5);
}

void poseEat(Pose& p, double t, double T) {
    // The absolute value of a 0.8 s wave peaks every 0.4 s, which makes four chews in the 1.6 s
    // animation. The mouth's height and the nodding head share it.
    const double chew = std::fabs(wave(t, 0.8));
    p.eyes(Eyes::Happy);
    p.blush = true;
    p.mouth = Mouth::Open;
    p.mouthSY = 0.35 + 0.65 * chew;
    p.headY = 4 * chew;
    p.armL = -70;
    p.armR = 70;
    p.tail = 20 * wave(t, 0.4);
    // The food shrinks from full size and would reach 0 at three quarters of the duration, 1.2 s.
    // The test below drops it at 5 %, before the scale could reach zero or turn negative.
    const double left = 1 - t / (T * 0.75);
    if (left > 0.05) p.prop("food", "pet_food.png", Prop::Attach::Head, 0, kMouthY + 30, left);
    for (int i = 0; i < 3; ++i) {
        // Three crumbs side by side, each falling for 0.6 s and a third of a cycle apart. They
        // stop at 80 % of the duration, shortly after the food is gone.
        const double f = frac(t / 0.6 + i / 3.0);
        if (t < T * 0.8)
            p.prop("crumb" + std::to_string(i), "pet_crumb.png", Prop::Attach::Head, -30 + 30 * i,
                   kMouthY + 40 + 110 * f, 1, 0, static_cast<int>(255 * (1 - f)));
    }
}

void poseNoEat(Pose& p, double t, double) {
    // Turn and sideways shift share one 0.5 s wave, so the head swings as one movement: three
    // shakes in 1.5 s.
    p.headRot = 12 * wave(t, 0.5);
    p.headX = 8 * wave(t, 0.5);
    p.eyes(Eyes::Squeeze);
    p.mouth = Mouth::Flat;
    p.brows = Brows::Angry;
    p.armR = -75 + 8 * wave(t, 0.25);  // "no thanks"
    p.armL = 5;
}

void poseSlap(Pose& p, double t, double, double side) {
    // Hit on the `side` (-1 left, +1 right) of the head: it swings away and comes back.
    const double e = t < 0.1 ? t / 0.1 : std::max(0.0, 1 - (t - 0.1) / 0.5);
    // The minus sign sends the head away from the hit: for the left side (-1) it turns clockwise
    // and moves to the right, while the star appears on the left.
    p.headRot = -side * 18 * e;
    p.headX = -side * 22 * e;
    p.bodyRot = -side * 5 * e;
    p.eyes(e > 0.3 ? Eyes::Squeeze : Eyes::Open);
    p.mouth = e > 0.3 ? Mouth::O : Mouth::Frown;
    p.brows = Brows::Sad;
    p.armL = 4 + 20 * e;
    p.armR = -p.armL;
    if (e > 0.05)
        p.prop("star", "pet_star.png", Prop::Attach::Stage, side * 175, -250, 0.5 + e, 90 * t,
               static_cast<int>(255 * e));
}
// A PoseFn has no parameter for the side, so these two wrappers fix it for the table of
// animations.
void poseSlapL(Pose& p, double t, double T) { poseSlap(p, t, T, -1); }
void poseSlapR(Pose& p, double t, double T) { poseSlap(p, t, T, 1); }

void poseLeg(Pose& p, double t, double) {
    // One lift and return within 0.5 s. The clamp holds the angle at pi afterwards, where the sine
    // is practically 0, so the leg stays down instead of kicking again.
    const double s = std::sin(M_PI * clamp01(t / 0.5));
    p.footLY = -44 * s;
    p.footLRot = -25 * s;
    // The small hop of the body has to be set separately, since feet and body do not move each
    // other.
    p.bodyY = -10 * s;
    p.eyes(s > 0.1 ? Eyes::Wide : Eyes::Open);
    p.mouth = s > 0.1 ? Mouth::O : Mouth::Smile;
    p.brows = s > 0.1 ? Brows::Up : Brows::None;
    p.armL = 4 + 30 * s;
    p.armR = -p.armL;
    if (t < 0.7) p.prop("exclaim", "pet_exclaim.png", Prop::Attach::Stage, 160, -250, 0.8 + 0.6 * s, 12);
}

void poseTickle(Pose& p, double t, double) {
    // Width and height swing in opposite directions, so the body wobbles like jelly instead of
    // growing and shrinking.
    p.bodySX = 1 + 0.04 * wave(t, 0.25);
    p.bodySY = 1 - 0.04 * wave(t, 0.25);
    p.bodyRot = 4 * wave(t, 0.5);
    p.headRot = -6 * wave(t, 0.5);
    p.eyes(Eyes::Happy);
    p.mouth = Mouth::Laugh;
    p.blush = true;
    p.armL = 40 + 25 * wave(t, 0.25);
    // Half a period of phase flips the sign of the wave, so the arms flap in turn: when the left
    // is 65 degrees out, the right is 15 degrees out.
    p.armR = -(40 + 25 * wave(t, 0.25, 0.5));
    p.footLY = -6 * std::max(0.0, wave(t, 0.25));
    p.footRY = -6 * std::max(0.0, -wave(t, 0.25));
    p.tail = 25 * wave(t, 0.25);
    // Two hearts, one on either side and half a second apart, each rising 120 points in a second
    // while it fades out.
    for (int i = 0; i < 2; ++i)
        p.prop("heart" + std::to_string(i), "pet_heart.png", Prop::Attach::Stage, (i == 0 ? -1 : 1) * 160,
               -180 - 120 * frac(t + i * 0.5), 1.3, 0, static_cast<int>(255 * (1 - frac(t + i * 0.5))));
}

void poseNotOk(Pose& p, double t, double) {
    p.armL = -38;
    p.armR = 38;
    p.headRot = 10 * wave(t, 0.5);
    p.mouth = Mouth::Wavy;
    p.brows = Brows::Sad;
    p.eyes(Eyes::Squeeze);
    p.footLX = 10;
    p.footRX = -10;
    p.prop("sweat", "pet_sweat.png", Prop::Attach::Head, 112, -50 + 40 * t, 1);
}

void poseListen(Pose& p, double t, double T) {
    // Rises from 0 to 1 in the first 0.3 s and falls back in the last 0.3 s. The head, ear, arm
    // and eye offsets are multiplied by it, so the pose begins and ends at rest.
    const double in = ramp(t, 0, 0.3) * (1 - ramp(t, T - 0.3, T));
    p.headRot = -10 * in;
    p.earL = (15 + 10 * wave(t, 0.4)) * in;
    p.armL = 4 + 110 * in;  // a hoof cupped by the ear
    p.eyeDX = -5 * in;
    p.eyeDY = -3 * in;
    p.mouth = in > 0.5 ? Mouth::O : Mouth::Smile;
    p.blink(t, 1.3);
    if (in > 0.2) rising(p, "note", "pet_note.png", t, 1.0, 2, -180, -220, -40, -90, 0.9, 1.3);
}

// --- sleep -----------------------------------------------------------------------------------------------

void asleep(Pose& p, double t, double period) {
    // The base for poseNguNgu and poseNguTouch. poseNguStart ends with the same head, ears and
    // arms (head 14 points down and turned by -8, arms at 2), and poseNguTinh starts from them, so
    // change these values in all of these functions together or the pig will jump between
    // animations.
    p.breathe(t, period, 0.03);
    p.eyes(Eyes::Sleep);
    p.mouth = Mouth::O;
    p.mouthSX = p.mouthSY = 0.7 + 0.2 * wave(t, period);
    p.headY = 14;
    p.headRot = -8 + 2 * wave(t, period);
    p.earL = -14;
    p.earR = 14;
    p.armL = 2;
    p.armR = -2;
}

void zs(Pose& p, double t, double period) {
    // Three letters a third of a cycle apart drift up to the right and grow from 0.8 to 1.6. They
    // fade in over the first quarter and out over the last third, which hides the restart.
    for (int i = 0; i < 3; ++i) {
        const double f = frac(t / period + i / 3.0);
        p.prop("z" + std::to_string(i), "pet_z.png", Prop::Attach::Stage, 130 + 50 * f, -230 - 140 * f, 0.8 + 0.8 * f,
               -10, static_cast<int>(255 * std::min(1.0, std::min(f * 4, (1 - f) * 3))));
    }
}

void poseNguStart(Pose& p, double t, double T) {
    // A yawn, then the eyes close and the head sinks.
    const double yawn = bump(t, 0.0, 0.9);
    // Begins at 0.8 s, just before the yawn ends at 0.9 s, so the head starts to sink while the
    // arms are still coming down.
    const double sink = ramp(t, 0.8, 1.6);
    p.breathe(t, T, 0.02);
    // The yawn is tested first, so the eyes stay pressed shut while the mouth is wide. After it
    // they are half open, and closed once the head is halfway down.
    p.eyes(yawn > 0.2 ? Eyes::Line : (sink > 0.5 ? Eyes::Sleep : Eyes::Half));
    p.mouth = yawn > 0.2 ? Mouth::Open : Mouth::O;
    p.mouthSY = yawn > 0.2 ? 0.6 + 0.9 * yawn : 0.7;
    p.mouthDY = yawn > 0.2 ? 12 * yawn : 0;
    p.mouthSX = yawn > 0.2 ? 1 + 0.3 * yawn : 0.7;
    // Ends at 4 - 2 = 2 degrees, the arm position that asleep uses.
    p.armL = 4 + 120 * yawn - 2 * sink;
    p.armR = -p.armL;
    p.headY = -8 * yawn + 14 * sink;
    p.headRot = -8 * sink;
    p.earL = -14 * sink;
    p.earR = 14 * sink;
    if (t > 1.3) p.prop("z0", "pet_z.png", Prop::Attach::Stage, 130, -230 - 60 * (t - 1.3), 0.8 + 0.5 * (t - 1.3), -10);
}

void poseNguNgu(Pose& p, double t, double T) {
    asleep(p, t, T);
    zs(p, t, T);
}

void poseNguTouch(Pose& p, double t, double T) {
    // Stirs when touched: one eye opens for a moment, a grumble, back to sleep.
    asleep(p, t, T);
    // This runs on top of the sleeping pose. It is 0 before 0.15 s and after 0.9 s, so the pig
    // starts and ends asleep.
    const double stir = bump(t, 0.15, 0.9);
    p.bodyRot = 4 * stir * wave(t, 0.3);
    if (stir > 0.3) {
        p.eyesR = Eyes::Half;
        p.mouth = Mouth::Wavy;
        // asleep has shrunk the mouth to between 0.5 and 0.9; the grumbling mouth is shown at full
        // size.
        p.mouthSX = p.mouthSY = 1;
        p.brows = Brows::Angry;
    }
}

void poseNguTinh(Pose& p, double t, double T) {
    // Waking: eyes open, a big stretch and a small yawn, then a smile.
    const double up = ramp(t, 0.2, 1.0);
    const double stretch = bump(t, 0.5, 1.5);
    p.breathe(t, T, 0.025);
    p.eyes(t < 0.4 ? Eyes::Sleep : (t < 0.7 ? Eyes::Half : Eyes::Open));
    // Has to follow the line above, which sets the eyes again for each frame.
    p.blink(t, 1.6);
    p.mouth = stretch > 0.3 ? Mouth::Open : (t > 1.4 ? Mouth::Smile : Mouth::O);
    p.mouthSY = stretch > 0.3 ? 0.6 + stretch : 0.8;
    p.armL = 2 + 140 * stretch;
    p.armR = -p.armL;
    p.bodySY += 0.04 * stretch;
    p.headY = 14 * (1 - up) - 6 * stretch;
    p.headRot = -8 * (1 - up);
    p.earL = -14 * (1 - up);
    p.earR = -p.earL;
}

// --- bath and toilet (whole animations) ---------------------------------------------------------------------

void poseInBath(Pose& p, double t, double T) {
    p.bodyRot = 4 * wave(t, T);
    // The head turns against the body. Its own angle is added to the body's, so the sum swings by
    // just 1 degree and the face stays almost level while the body rocks.
    p.headRot = -5 * wave(t, T);
    p.eyes(Eyes::Happy);
    p.mouth = Mouth::Laugh;
    p.blush = true;
    p.armL = 60 + 20 * wave(t, T / 4);
    p.armR = -(60 + 20 * wave(t, T / 4, 0.5));
    p.prop("foam", "pet_foam.png", Prop::Attach::Head, 0, -112, 1 + 0.05 * wave(t, T / 2));
    // Two columns of bubbles, with their own id prefixes so that the tracks stay apart. Start
    // heights and sizes differ so that the sides do not look mirrored.
    rising(p, "bubbleL", "pet_bubble.png", t, T, 3, -160, -60, -20, -260, 0.6, 1.3);
    rising(p, "bubbleR", "pet_bubble.png", t, T, 3, 160, -90, 20, -240, 0.5, 1.2);
}

void poseBeforeBathDirty(Pose& p, double t, double T) {
    poseBan(p, t, T);
    // Replaces the arm angle set by poseBan, so it must come after that call.
    p.armR = -(95 + 10 * wave(t, T / 4));
}

void poseBeforeBathClean(Pose& p, double t, double T) {
    p.breathe(t, T, 0.02);
    // The absolute value turns each wave into two hops, so there are four hops of 8 points per
    // loop.
    p.bodyY = -8 * std::fabs(wave(t, T / 2));
    p.armL = 10 + 10 * wave(t, T / 2);
    p.armR = -p.armL;
    p.tail = 20 * wave(t, T / 4);
    p.blink(t, 1.2);
    rising(p, "sparkle", "pet_sparkle.png", t, T, 3, -170, -60, 40, -180, 1.0, 1.6);
}

void poseBathDone(Pose& p, double t, double T) {
    // Shaking the water off, then standing clean and sparkling.
    const double shake = 1 - ramp(t, 1.1, 1.4);
    p.bodyRot = 10 * shake * wave(t, 0.2);
    p.headRot = -12 * shake * wave(t, 0.2);
    p.earL = 20 * shake * wave(t, 0.1);
    p.earR = -p.earL;
    p.eyes(shake > 0.5 ? Eyes::Squeeze : Eyes::Happy);
    p.mouth = Mouth::Laugh;
    p.blush = true;
    p.armL = 20 + 20 * shake * wave(t, 0.1);
    p.armR = -p.armL;
    for (int i = 0; i < 8; ++i) {
        // Eight directions 45 degrees apart, turned a little by the 0.3 radians so that no drop
        // flies exactly sideways or straight up.
        const double a = 2 * M_PI * i / 8 + 0.3;
        // Each drop flies outwards for 0.5 s and then starts again; the shift by eighths keeps
        // some at every distance.
        const double f = frac(t / 0.5 + i / 8.0);
        if (shake > 0.3)
            p.prop("drop" + std::to_string(i), "pet_drop.png", Prop::Attach::Stage, std::cos(a) * (80 + 220 * f),
                   -150 + std::sin(a) * (60 + 200 * f), 1.5, a * 180 / M_PI + 90, static_cast<int>(255 * (1 - f)));
    }
    if (t > 1.2) rising(p, "sparkle", "pet_sparkle.png", t, 0.8, 3, -170, -60, 40, -180, 1.0, 1.6);
    (void)T;
}

void poseToilet(Pose& p, double t, double T) {
    // Sitting: feet dangling and swinging, pushing with a red face, then relief.
    const double relief = ramp(t, 1.1, 1.3) * (1 - ramp(t, T - 0.15, T));
    p.footLX = 26;
    p.footRX = -26;
    p.footLY = -18;
    p.footRY = -18;
    p.footLRot = 12 * wave(t, T / 2);
    p.footRRot = -p.footLRot;
    p.armL = -22;
    p.armR = 22;
    p.bodySY = 0.97 + 0.03 * relief;
    // A fast tremble of 2 points that fades out as relief grows.
    p.bodyX = (1 - relief) * 2 * wave(t, 0.15);
    p.eyes(relief > 0.5 ? Eyes::Happy : Eyes::Squeeze);
    p.mouth = relief > 0.5 ? Mouth::Smile : Mouth::Flat;
    p.blush = relief < 0.5;
    // The body layer puts the toilet at kZProps, behind the pig. It is attached to the stage, so
    // it stands still while the body trembles.
    p.prop("toilet", "pet_toilet.png", Prop::Attach::Stage, 0, 170, 1, 0, 255, Prop::Layer::Body);
}

// --- cutting a pose into sprites -----------------------------------------------------------------------------

struct State {
    // Timeline::json leaves a value out of a track's first key when it equals the default here, so
    // these must stay the values a reader assumes for a missing scale, rotation or opacity.
    double x = 0, y = 0, sx = 1, sy = 1, rot = 0;
    int opacity = 255;
};

struct Vec {
    double x, y;
};

// Example: (1, 0) turned by 90 degrees becomes (0, 1), which points down the stage. A vector
// pointing up leans to the right for a positive angle.
Vec rotate(Vec v, double degrees) {
    const double a = degrees * M_PI / 180;
    // Clockwise as seen, y down.
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

// One output file: a track per sub-object, a state (or nothing: hidden) per frame.
class Timeline {
public:
    explicit Timeline(int frames) : frames_(frames) {}

    // The first call for an id creates its track and fixes its picture and z; later calls change
    // just the state of their frame, so something that changes picture needs one id per picture.
    // `frame` must lie in 0..frames_ - 1, as it is used as an index without a check. A second call
    // for the same frame replaces the first.
    void put(int frame, const std::string& id, const std::string& picture, int z, const State& s) {
        auto it = index_.find(id);
        if (it == index_.end()) {
            // The size before the push below is the index the new track is about to get.
            it = index_.emplace(id, tracks_.size()).first;
            tracks_.push_back({id, picture, z, std::vector<std::optional<State>>(static_cast<std::size_t>(frames_))});
        }
        tracks_[it->second].at[static_cast<std::size_t>(frame)] = s;
    }

    // Writes keys sparsely: a frame gets one when the sprite appears, changes or disappears, and a
    // key after the first leaves out scales, rotation and opacity that have not changed.
    std::string json() const {
        std::string out = "{\"version\":1,\"fps\":" + num(kFps) + ",\"frameCount\":" + std::to_string(frames_) +
                          ",\"frameRect\":{\"x\":0,\"y\":0,\"width\":" + num(kStageW) + ",\"height\":" + num(kStageH) +
                          "},\n\"objects\":[";
        // Draw order is the z given, then first appearance.
        std::vector<const Track*> order;
        // Pointers into tracks_ are fine here because nothing is added to it while the text is
        // being made.
        for (const Track& t : tracks_) order.push_back(&t);
        std::stable_sort(order.begin(), order.end(), [](const Track* a, const Track* b) { return a->z < b->z; });
        bool firstTrack = true;
        for (const Track* track : order) {
            const PartPicture& pic = partPicture(track->picture);
            out += firstTrack ? "\n" : ",\n";
            firstTrack = false;
            // The anchor is the pivot as a fraction of the picture's size, with y flipped: a pivot
            // at 30 of a height of 120 becomes 0.75.
            out += "{\"name\":\"" + track->id + "\",\"picture\":\"" + track->picture + "\",\"anchor\":[" +
                   num(pic.pivotX / pic.width, 1000) + "," + num(1 - pic.pivotY / pic.height, 1000) + "],\"keys\":[";
            // `last` is what was written most recently and survives a hidden stretch, so a
            // reappearing sprite is compared with its state before it vanished.
            State last;
            bool shown = false;
            bool firstKey = true;
            for (int f = 0; f < frames_; ++f) {
                const std::optional<State>& s = track->at[static_cast<std::size_t>(f)];
                std::string key;
                if (s) {
                    // Rounded before comparing, so a movement too small to show in the written
                    // digits does not produce a key.
                    const State r = rounded(*s);
                    const State& base = firstKey ? State{} : last;
                    // A sprite that was hidden gets a key even if its state is unchanged, because
                    // its return has to be recorded.
                    if (!shown || differs(r, last)) {
                        key = "{\"frame\":" + std::to_string(f) + ",\"x\":" + num(r.x) + ",\"y\":" + num(r.y);
                        if (r.sx != base.sx) key += ",\"scaleX\":" + num(r.sx, 100);
                        if (r.sy != base.sy) key += ",\"scaleY\":" + num(r.sy, 100);
                        if (r.rot != base.rot) key += ",\"rotation\":" + num(r.rot);
                        if (r.opacity != base.opacity) key += ",\"opacity\":" + std::to_string(r.opacity);
                        // Written for a return after hiding; the first key of a track has no such
                        // mark.
                        if (!shown && !firstKey) key += ",\"visible\":true";
                        key += "}";
                        last = r;
                        shown = true;
                    }
                } else if (shown) {
                    // One key marks the start of a gap; clearing `shown` keeps the following empty
                    // frames silent.
                    key = "{\"frame\":" + std::to_string(f) + ",\"visible\":false}";
                    shown = false;
                }
                if (!key.empty()) {
                    out += firstKey ? "" : ",";
                    out += key;
                    firstKey = false;
                }
            }
            out += "]}";
        }
        out += "\n]}\n";
        return out;
    }

private:
    struct Track {
        std::string id, picture;
        int z;
        // One slot per frame, created empty; a frame without a state is a frame where the sprite
        // is hidden.
        std::vector<std::optional<State>> at;
    };

    static double roundTo(double v, double per) { return std::round(v * per) / per; }
    // The steps match the digits json asks of num: tenths for position and rotation, hundredths
    // for scale. Change both together, or keys would be written that show no difference.
    static State rounded(const State& s) {
        State r = s;
        r.x = roundTo(s.x, 10);
        r.y = roundTo(s.y, 10);
        r.sx = roundTo(s.sx, 100);
        r.sy = roundTo(s.sy, 100);
        r.rot = roundTo(s.rot, 10);
        r.opacity = std::clamp(s.opacity, 0, 255);
        return r;
    }
    // Exact comparison of doubles works here because both sides have gone through the same
    // rounding.
    static bool differs(const State& a, const State& b) {
        return a.x != b.x || a.y != b.y || a.sx != b.sx || a.sy != b.sy || a.rot != b.rot || a.opacity != b.opacity;
    }
    // `per` is the number of steps per unit and also decides the decimals: 10 gives one, 100 two,
    // 1000 three. Trailing zeros and a bare point are removed, so 210.0 becomes "210" and 0.50
    // becomes "0.5", while the zeros of a whole number such as 210 are kept.
    static std::string num(double v, double per = 10) {
        char buf[32];
        const int digits = per >= 1000 ? 3 : (per >= 100 ? 2 : 1);
        std::snprintf(buf, sizeof buf, "%.*f", digits, roundTo(v, per));
        std::string s = buf;
        while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) {
            const bool dot = s.back() == '.';
            s.pop_back();
            if (dot) break;
        }
        // A tiny negative number rounds to minus zero, which would otherwise be written with its
        // sign.
        if (s == "-0") s = "0";
        return s;
    }

    int frames_;
    std::vector<Track> tracks_;
    // Holds positions in tracks_ and not pointers, since the vector may move its elements when it
    // grows.
    std::map<std::string, std::size_t> index_;
};

// `left` matters for the squeezed eye alone, which has a picture per side; the others are shared
// by both eyes.
const char* eyePicture(Eyes e, bool left) {
    switch (e) {
        case Eyes::Open:
            return "pet_eye_open.png";
        case Eyes::Half:
            return "pet_eye_half.png";
        case Eyes::Line:
            return "pet_eye_line.png";
        case Eyes::Sleep:
            return "pet_eye_sleep.png";
        case Eyes::Happy:
            return "pet_eye_happy.png";
        case Eyes::Squeeze:
            return left ? "pet_eye_squeeze_l.png" : "pet_eye_squeeze_r.png";
        case Eyes::Wide:
            return "pet_eye_wide.png";
    }
    return "pet_eye_open.png";
}

const char* mouthPicture(Mouth m) {
    switch (m) {
        case Mouth::Smile:
            return "pet_mouth_smile.png";
        case Mouth::Frown:
            return "pet_mouth_frown.png";
        case Mouth::Open:
            return "pet_mouth_open.png";
        case Mouth::Laugh:
            return "pet_mouth_laugh.png";
        case Mouth::Flat:
            return "pet_mouth_flat.png";
        case Mouth::Wavy:
            return "pet_mouth_wavy.png";
        case Mouth::O:
            return "pet_mouth_o.png";
    }
    return "pet_mouth_smile.png";
}

// Where everything of one pose is, in stage coordinates.
struct Rig {
    Vec centre;      // the pig's centre
    Vec bodyPivot;   // middle of the body's bottom
    double bodyRot;  // degrees
    Vec headCentre;
    double headRot;

    Rig(const Pose& p, Vec c) : centre(c) {
        // The body hangs on the middle of its bottom edge, so breathing stretches it upwards from
        // there.
        bodyPivot = {c.x + p.bodyX, c.y + kBodyBottom + p.bodyY};
        bodyRot = p.bodyRot;
        // The way from the body's bottom to the head's centre: the scaled body height plus the
        // neck, turned with the body. A stretched or leaning body thus carries the head along,
        // though the head itself is not scaled.
        const Vec neck = rotate({0, -(2 * kBodyRy * p.bodySY + kNeck)}, bodyRot);
        headCentre = {bodyPivot.x + neck.x + p.headX, bodyPivot.y + neck.y + p.headY};
        headRot = bodyRot + p.headRot;
    }
    // `local` is measured from the body's bottom middle. It is scaled first and turned second,
    // like the body's picture, so shoulders and tail stay on the outline as the body breathes.
    Vec onBody(const Pose& p, Vec local) const {
        const Vec v = rotate({local.x * p.bodySX, local.y * p.bodySY}, bodyRot);
        return {bodyPivot.x + v.x, bodyPivot.y + v.y};
    }
    Vec onHead(Vec local) const {
        const Vec v = rotate(local, headRot);
        return {headCentre.x + v.x, headCentre.y + v.y};
    }
    // Ignores the movement of body and head; used for the feet and for props that float free of
    // the pig.
    Vec onStage(Vec local) const { return {centre.x + local.x, centre.y + local.y}; }
};

// Takes the rotation before the scales, whereas State stores it after them.
State at(Vec v, double rot = 0, double sx = 1, double sy = 1, int opacity = 255) {
    return {v.x, v.y, sx, sy, rot, opacity};
}

// Depth of each kind of sub-object in the whole animations (the part files keep the same order).
enum Depth {
    kZProps = 0,  // props behind the pig (the toilet)
    kZTail = 1,
    // emitFeet puts the shoes one step above the feet, so the next value is in use as well.
    kZFeet = 2,
    kZBody = 10,
    kZDress = 11,
    kZBodyMud = 12,
    kZArms = 13,
    kZEars = 20,
    kZHead = 21,
    kZHeadMud = 22,
    // The blush sits here, and emitHead uses the three values above for eyes, brows and mouth, so
    // keep them free.
    kZFace = 23,
    kZGlasses = 30,
    kZFrontProps = 40,
};

void emitFeet(Timeline& tl, int f, const Pose& p, const Rig& rig, int shoes, int zBase) {
    const double feet[2][3] = {{-kFootX + p.footLX, kFootY + p.footLY, p.footLRot},
                               {kFootX + p.footRX, kFootY + p.footRY, p.footRRot}};
    for (int i = 0; i < 2; ++i) {
        const Vec v = rig.onStage({feet[i][0], feet[i][1]});
        const std::string side = i == 0 ? "L" : "R";
        tl.put(f, "foot" + side, "pet_foot.png", zBase, at(v, feet[i][2]));
        // The shoe takes the same point and angle as the foot and therefore moves with it; index 0
        // means bare feet.
        if (shoes > 0) tl.put(f, "shoe" + side, shoeName(shoes), zBase + 1, at(v, feet[i][2]));
    }
}

void emitBodyMud(Timeline& tl, int f, const Pose& p, const Rig& rig) {
    tl.put(f, "mudBody", "pet_mud_body.png", kZBodyMud, at(rig.bodyPivot, rig.bodyRot, p.bodySX, p.bodySY));
}

void emitHeadMud(Timeline& tl, int f, const Rig& rig) {
    tl.put(f, "mudHead", "pet_mud_head.png", kZHeadMud, at(rig.headCentre, rig.headRot));
}

void emitProps(Timeline& tl, int f, const Pose& p, const Rig& rig, Prop::Layer layer) {
    for (const Prop& prop : p.props) {
        // The head and body files are made separately from the same pose, and this test puts a
        // prop into just one of them.
        if (prop.layer != layer) continue;
        const bool onHead = prop.attach == Prop::Attach::Head;
        const Vec v = onHead ? rig.onHead({prop.x, prop.y}) : rig.onStage({prop.x, prop.y});
        const int z = layer == Prop::Layer::Body ? kZProps : kZFrontProps;
        tl.put(f, prop.id, prop.picture, z,
               at(v, prop.rotation + (onHead ? rig.headRot : 0), prop.scale, prop.scale, prop.opacity));
    }
}

void emitBody(Timeline& tl, int f, const Pose& p, const Rig& rig, int dress) {
    emitProps(tl, f, p, rig, Prop::Layer::Body);
    // The tail's root rides on the scaled body, but the tail and the arms get no scale of their
    // own, so breathing does not distort them.
    tl.put(f, "tail", "pet_tail.png", kZTail, at(rig.onBody(p, {kTailX, kTailY}), rig.bodyRot + p.tail));
    tl.put(f, "body", "pet_body.png", kZBody, at(rig.bodyPivot, rig.bodyRot, p.bodySX, p.bodySY));
    // Shares the body's pivot, angle and scale, so the dress stretches with the body.
    if (dress > 0) tl.put(f, "dress", dressName(dress), kZDress, at(rig.bodyPivot, rig.bodyRot, p.bodySX, p.bodySY));
    if (p.mud) emitBodyMud(tl, f, p, rig);
    tl.put(f, "armL", "pet_arm.png", kZArms, at(rig.onBody(p, {-kShoulderX, kShoulderY}), rig.bodyRot + p.armL));
    tl.put(f, "armR", "pet_arm.png", kZArms, at(rig.onBody(p, {kShoulderX, kShoulderY}), rig.bodyRot + p.armR));
}

void emitHead(Timeline& tl, int f, const Pose& p, const Rig& rig, int glasses) {
    const double r = rig.headRot;
    tl.put(f, "earL", "pet_ear_l.png", kZEars, at(rig.onHead({-kEarX, kEarY}), r + p.earL));
    tl.put(f, "earR", "pet_ear_r.png", kZEars, at(rig.onHead({kEarX, kEarY}), r + p.earR));
    tl.put(f, "head", "pet_head.png", kZHead, at(rig.headCentre, r));
    if (p.mud) emitHeadMud(tl, f, rig);
    if (p.blush)
        for (double side : {-1.0, 1.0})
            tl.put(f, side < 0 ? "blushL" : "blushR", "pet_blush.png", kZFace,
                   at(rig.onHead({side * kCheekX, kCheekY}), r));
    for (int i = 0; i < 2; ++i) {
        const bool left = i == 0;
        const double side = left ? -1 : 1;
        const Eyes e = left ? p.eyesL : p.eyesR;
        const std::string picture = eyePicture(e, left);
        // One track per eye picture, so a blink is a change of which one shows.
        tl.put(f, std::string(left ? "eyeL_" : "eyeR_") + picture, picture, kZFace + 1,
               at(rig.onHead({side * kEyeX + p.eyeDX, kEyeY + p.eyeDY}), r, 1, p.eyeSY));
    }
    if (p.brows != Brows::None) {
        // The angle has opposite signs on the two sides. For a sad face the inner ends go up and
        // the outer ends down; an angry face is the reverse.
        const double tilt = p.brows == Brows::Sad ? 18 : (p.brows == Brows::Angry ? -18 : 0);
        const double lift = p.brows == Brows::Up ? -12 : 0;
        tl.put(f, "browL", "pet_brow.png", kZFace + 2, at(rig.onHead({-kEyeX, kBrowY + lift}), r - tilt));
        tl.put(f, "browR", "pet_brow.png", kZFace + 2, at(rig.onHead({kEyeX, kBrowY + lift}), r + tilt));
    }
    const std::string mouth = mouthPicture(p.mouth);
    // The picture's name is part of the id for the same reason as with the eyes: a track keeps its
    // first picture.
    tl.put(f, "mouth_" + mouth, mouth, kZFace + 3, at(rig.onHead({0, kMouthY + p.mouthDY}), r, p.mouthSX, p.mouthSY));
    if (glasses > 0) tl.put(f, "glasses", glassesName(glasses), kZGlasses, at(rig.onHead({0, kEyeY}), r));
    emitProps(tl, f, p, rig, Prop::Layer::Head);
}

void emitDirt(Timeline& tl, int f, const Pose& p, const Rig& rig, double t) {
    emitBodyMud(tl, f, p, rig);
    emitHeadMud(tl, f, rig);
    // An empty pose that holds nothing but the fly. Passing `p` would draw the animation's own
    // props a second time, as they are already in the head file.
    Pose flies;
    fly(flies, "fly", t, 0.25);
    emitProps(tl, f, flies, rig, Prop::Layer::Head);
}

// --- the catalogue ---------------------------------------------------------------------------------------------

enum class Kind {
    Dressed,  // head per "kDau", feet per "kChan", body per "kThan", dirt
    Seated,   // the same without feet ("Eat", "NoEat": the pet sits behind the kitchen table)
    Asleep,   // bare head, body per "kThan", dirt
    Bath,     // the whole bare pig as the head, the dirt as the body with index 0
    Whole,    // one file
    Toilet,   // one file per shoes index: "gowc<k>"
};

struct Animation {
    const char* name;
    // Reaches the pose function as T and sets the number of frames. A new length must still suit
    // the fixed times some poses use, such as the blink at 1.6 s.
    double seconds;
    PoseFn pose;
    Kind kind;
};

// Every animation the rooms ask for.
const Animation kAnimations[] = {
    // The moods.
    {"Normal", 2.5, poseNormal, Kind::Dressed},
    {"Wc", 1.5, poseWc, Kind::Dressed},
    {"Hungry", 2.0, poseHungry, Kind::Dressed},
    {"Yawn", 3.0, poseYawn, Kind::Dressed},
    {"Sad", 2.4, poseSad, Kind::Dressed},
    {"Ban", 2.0, poseBan, Kind::Dressed},
    // Touch reactions and listening.
    {"touch_tatL", 0.75, poseSlapL, Kind::Dressed},
    {"touch_tatR", 0.75, poseSlapR, Kind::Dressed},
    {"touch_leg", 0.8, poseLeg, Kind::Dressed},
    {"touch_cu", 1.0, poseTickle, Kind::Dressed},
    {"touch_notok", 1.0, poseNotOk, Kind::Dressed},
    {"Listen", 2.0, poseListen, Kind::Dressed},
    // The kitchen.
    {"Eat", 1.6, poseEat, Kind::Seated},
    {"NoEat", 1.5, poseNoEat, Kind::Seated},
    // The bedroom.
    {"ngu_start", 2.0, poseNguStart, Kind::Asleep},
    {"ngu_ngu", 3.0, poseNguNgu, Kind::Asleep},
    {"ngu_touch", 1.2, poseNguTouch, Kind::Asleep},
    {"ngu_tinh", 2.0, poseNguTinh, Kind::Asleep},
    // The bathroom.
    {"dangtam", 2.0, poseInBath, Kind::Bath},
    {"beforetam_ban", 2.0, poseBeforeBathDirty, Kind::Whole},
    {"beforetam_sach", 2.0, poseBeforeBathClean, Kind::Whole},
    {"tamxong", 2.0, poseBathDone, Kind::Whole},
    {"gowc", 2.0, poseToilet, Kind::Toilet},
};

// Rounds to the nearest frame: 2.5 s gives 60, 0.8 s gives 19 (from 19.2) and 2.4 s gives 58 (from
// 57.6).
int frameCount(const Animation& a) { return static_cast<int>(std::lround(a.seconds * kFps)); }

// Samples run from 0 to one frame before the end. For a 2.5 s loop the last is 59 / 24 = 2.458 s,
// so the pose of frame 0 is not repeated at the end.
Pose poseAt(const Animation& a, int frame) {
    Pose p;
    a.pose(p, frame / kFps, a.seconds);
    return p;
}

enum class Part { Head, Body, Feet, Dirt, Whole, BathDirt };

// Builds one file by posing the pig anew for each frame and emitting the wanted part. Pose
// functions depend on time alone, so files made by separate calls agree frame by frame. `item` is
// the index of the glasses, dress or shoes, depending on the part, and has no effect on the dirt.
std::string makeFile(const Animation& a, Part part, int item) {
    const int frames = frameCount(a);
    Timeline tl(frames);
    // The bath's pig is placed like the dressed parts (its layer sits lower, in the tub).
    const bool centred = part == Part::Whole && a.kind != Kind::Bath;
    const Vec centre{kStageW / 2, centred ? kWholeCentreY : kPartsCentreY};
    for (int f = 0; f < frames; ++f) {
        const Pose p = poseAt(a, f);
        const Rig rig(p, centre);
        switch (part) {
            case Part::Head:
                emitHead(tl, f, p, rig, item);
                break;
            case Part::Body:
                emitBody(tl, f, p, rig, item);
                break;
            case Part::Feet:
                emitFeet(tl, f, p, rig, item, kZFeet);
                break;
            case Part::Dirt:
                emitDirt(tl, f, p, rig, f / kFps);
                break;
            // Dirt without the fly that emitDirt adds; the poses of the bath bring no fly either.
            case Part::BathDirt:
                emitBodyMud(tl, f, p, rig);
                emitHeadMud(tl, f, rig);
                break;
            case Part::Whole:
                // Seated on the toilet, the feet come forward over the bowl.
                emitFeet(tl, f, p, rig, item, a.kind == Kind::Toilet ? kZArms - 1 : kZFeet);
                // Whole pigs wear no dress or glasses; `item` changes just the shoes.
                emitBody(tl, f, p, rig, 0);
                emitHead(tl, f, p, rig, 0);
                break;
        }
    }
    return tl.json();
}

// Walks the table and registers the files of each animation under kDir; the kind decides which
// parts are made and how the file names end.
const qab::Registrar petAnimations([](qab::Registry& r) {
    auto add = [&r](const std::string& file, std::string content) { r.text(kDir, file, std::move(content)); };
    for (const Animation& a : kAnimations) {
        const std::string n = a.name;
        switch (a.kind) {
            case Kind::Dressed:
            case Kind::Seated:
                // Runs up to and including kGarments, because index 0 is the version without a
                // garment.
                for (int k = 0; k <= kGarments; ++k) {
                    add(n + "_dau" + std::to_string(k) + ".gaf", makeFile(a, Part::Head, k));
                    add(n + "_than" + std::to_string(k) + ".gaf", makeFile(a, Part::Body, k));
                    if (a.kind == Kind::Dressed)
                        add(n + "_chan" + std::to_string(k) + ".gaf", makeFile(a, Part::Feet, k));
                }
                // "Ban" is dirty by itself and "Normal" is only shown to a clean pet.
                if (n != "Ban" && n != "Normal") add(n + "_ban.gaf", makeFile(a, Part::Dirt, 0));
                break;
            case Kind::Asleep:
                // A sleeping pig wears no glasses and has no feet file, so the head is made once
                // and just the dress varies.
                add(n + "_dau0.gaf", makeFile(a, Part::Head, 0));
                for (int k = 0; k <= kGarments; ++k)
                    add(n + "_than" + std::to_string(k) + ".gaf", makeFile(a, Part::Body, k));
                add(n + "_ban.gaf", makeFile(a, Part::Dirt, 0));
                break;
            case Kind::Bath:
                // Uses the names of the dressed parts for other contents: the head file holds the
                // whole pig and the body file the dirt on it.
                add(n + "_dau0.gaf", makeFile(a, Part::Whole, 0));
                add(n + "_than0.gaf", makeFile(a, Part::BathDirt, 0));
                break;
            case Kind::Whole:
                add(n + ".gaf", makeFile(a, Part::Whole, 0));
                break;
            case Kind::Toilet:
                // The shoe index follows the name directly, as in "gowc0.gaf".
                for (int k = 0; k <= kGarments; ++k) add(n + std::to_string(k) + ".gaf", makeFile(a, Part::Whole, k));
                break;
        }
    }
});

}  // namespace
}  // namespace petart
