#pragma once

// The text of a particle emitter file (".plist"), written from named fields with the values most of
// the game's sparkles and bursts share, so that an effect names only what makes it different:
//
//     r.text("Plist_Image", "unsleep1.plist",
//            ParticlePlist{.maxParticles = 60, .speed = 160, .gravityY = 40, .startColour = kGold,
//                          .texture = "Daily_Spark.png"}.text());
//
// Every emitter is a gravity emitter shooting up (angle 90) around its position. Numbers are
// written in their shortest form ("0.3", "-300"), or with a fixed count of decimals where a field
// says so (`Real{0.4, 2}` is "0.40"); the start tint, a palette colour, is written to three
// decimals.

#include <cstdio>
#include <string>

#include "Draw.h"

namespace art {

// A number of an emitter file and how it is written: `decimals` below 0 is the shortest form.
struct Real {
    constexpr Real(double v, int d = -1) : value(v), decimals(d) {}
    double value;
    int decimals;
};

struct ParticlePlist {
    // The DOCTYPE line naming the property-list DTD; readers do not need it.
    bool doctype = true;
    int maxParticles = 60;
    Real duration = 0.4;  // seconds of emission
    Real life = 1.0;
    Real lifeVariance = 0.3;
    Real angle = 90;
    Real angleVariance = 180;  // degrees either side of `angle`
    Real speed = 200;
    Real speedVariance = 60;
    Real gravityX = 0;
    Real gravityY = 0;
    Real positionVarianceX = 30;
    Real positionVarianceY = 30;
    qab::Rgb startColour = {1, 1, 1};
    Real startAlpha = 1;
    qab::Rgb finishColour = {1, 1, 1};
    Real finishAlpha = 0;
    Real startSize = 30;
    Real startSizeVariance = 10;
    Real finishSize = 8;
    // Particles turning from `rotationStart` to `rotationEnd` degrees; without it they do not turn.
    bool rotates = false;
    Real rotationStart = 0;
    Real rotationStartVariance = 180;
    Real rotationEnd = 360;
    Real rotationEndVariance = 180;
    // Source alpha over an added destination: glowing particles.
    int blendSource = 770;
    int blendDestination = 1;
    std::string texture;

    std::string text() const {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        if (doctype)
            out +=
                "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
        out += "<plist version=\"1.0\">\n<dict>\n";
        integer(out, "maxParticles", maxParticles);
        real(out, "duration", duration);
        real(out, "particleLifespan", life);
        real(out, "particleLifespanVariance", lifeVariance);
        real(out, "emitterType", 0);
        real(out, "angle", angle);
        real(out, "angleVariance", angleVariance);
        real(out, "speed", speed);
        real(out, "speedVariance", speedVariance);
        real(out, "gravityx", gravityX);
        real(out, "gravityy", gravityY);
        real(out, "sourcePositionVariancex", positionVarianceX);
        real(out, "sourcePositionVariancey", positionVarianceY);
        real(out, "startColorRed", {startColour.r, 3});
        real(out, "startColorGreen", {startColour.g, 3});
        real(out, "startColorBlue", {startColour.b, 3});
        real(out, "startColorAlpha", startAlpha);
        real(out, "finishColorRed", finishColour.r);
        real(out, "finishColorGreen", finishColour.g);
        real(out, "finishColorBlue", finishColour.b);
        real(out, "finishColorAlpha", finishAlpha);
        real(out, "startParticleSize", startSize);
        real(out, "startParticleSizeVariance", startSizeVariance);
        real(out, "finishParticleSize", finishSize);
        if (rotates) {
            real(out, "rotationStart", rotationStart);
            real(out, "rotationStartVariance", rotationStartVariance);
            real(out, "rotationEnd", rotationEnd);
            real(out, "rotationEndVariance", rotationEndVariance);
        }
        integer(out, "blendFuncSource", blendSource);
        integer(out, "blendFuncDestination", blendDestination);
        out += "    <key>textureFileName</key><string>" + texture + "</string>\n";
        out += "</dict>\n</plist>\n";
        return out;
    }

private:
    static void real(std::string& out, const char* key, Real v) {
        char number[64];
        if (v.decimals < 0)
            std::snprintf(number, sizeof number, "%g", v.value);
        else
            std::snprintf(number, sizeof number, "%.*f", v.decimals, v.value);
        out += std::string("    <key>") + key + "</key><real>" + number + "</real>\n";
    }
    static void integer(std::string& out, const char* key, int v) {
        out += std::string("    <key>") + key + "</key><integer>" + std::to_string(v) + "</integer>\n";
    }
};

}  // namespace art
