// Engine-level fixtures: a small atlas and a few pictures with known pixels, which the asset and
// engine tests read back. They are built into the test fixtures' folder, not the game's assets. The quadrant pictures
// are red at the top left, green at the top right, blue at the bottom left and yellow at the bottom right, so that a
// test can tell how a frame was turned or flipped.

#include "Palette.h"
#include "Pig.h"
#include "Registry.h"
#include "Synth.h"

namespace {

using namespace qab;

void quadrants(cairo_t* cr, double x, double y, double w, double h) {
    const double hw = w / 2, hh = h / 2;
    const Rgb colours[4] = {hex(0xFF0000), hex(0x00FF00), hex(0x0000FF), hex(0xFFFF00)};
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, x + (i % 2) * hw, y + (i / 2) * hh, hw, hh);
        setColor(cr, colours[i]);
        cairo_fill(cr);
    }
}

const FixtureRegistrar fixtures([](Registry& r) {
    r.atlas("Plist_Image", "fixture_atlas.plist",
            {
                // Whole and opaque: packed as drawn.
                {"fixture_quadrants.png", 40, 30, [](cairo_t* cr, double w, double h) { quadrants(cr, 0, 0, w, h); }},
                // Three times taller than wide: packed turned.
                {"fixture_tall.png", 16, 48, [](cairo_t* cr, double w, double h) { quadrants(cr, 0, 0, w, h); }},
                // A 12 x 20 patch in a 40 x 40 picture: trimmed, with an offset of (10, 6).
                {"fixture_trimmed.png", 40, 40, [](cairo_t* cr, double, double) { quadrants(cr, 24, 4, 12, 20); }},
            });
    r.picture("Plist_Image", "fixture_picture.png", 64, 48,
              [](cairo_t* cr, double w, double h) { quadrants(cr, 0, 0, w, h); });
    r.picture("Plist_Image", "fixture_photo.jpg", 64, 48,
              [](cairo_t* cr, double w, double h) { quadrants(cr, 0, 0, w, h); });
    r.picture("Plist_Image", "fixture_pig.png", 240, 240, [](cairo_t* cr, double w, double h) {
        art::drawPig(cr, w / 2, h / 2 + 10, 200, {.hat = true, .scarf = true});
    });
    r.sound("sounds", "fixture_beep.mp3", [] { return synth::envelope(synth::tone(880, 0.15), 0.005, 0.05); });
});

}  // namespace
