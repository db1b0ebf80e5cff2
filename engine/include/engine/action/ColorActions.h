#pragma once

// Interval actions on a node's opacity and colour. Values are rounded to whole steps of 0..255.

#include <cstdint>

#include "engine/action/Action.h"
#include "engine/core/Types.h"

namespace qe {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    FadeTo* clone() const override;
    FadeTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

    FadeTo(float duration, std::uint8_t opacity);

protected:
    std::uint8_t to_ = 255;
    std::uint8_t from_ = 255;
};

// To full opacity; its reverse is a FadeOut.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;

    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// To transparent; its reverse is a FadeIn.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;

    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    TintTo* clone() const override;
    TintTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

    TintTo(float duration, const Color3B& color);

private:
    Color3B to_;
    Color3B from_;
};

// Adds signed amounts to each channel (the result is held to 0..255).
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, std::int16_t deltaR, std::int16_t deltaG, std::int16_t deltaB);
    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    TintBy(float duration, std::int16_t deltaR, std::int16_t deltaG, std::int16_t deltaB);

private:
    std::int16_t deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
    Color3B from_;
};

}  // namespace qe
