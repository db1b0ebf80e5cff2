#pragma once

// The pet's five needs and its growth.
//
// Every need is kept as a stored percentage and the date it was taken; reading a need brings it up
// to now (the elapsed whole seconds times the need's rate), clamps it to 0..100, stores the new
// value with now as its date, and caches it for the rooms' bars. Nothing runs while the game is
// closed: the time away is counted at the next read.

#include <array>
#include <cstddef>

class PetPerCent {
public:
    enum class Need { Sleep, Ban, Buon, Vesinh, No, Count };

    static PetPerCent* getInstance();

    // Each brings the need up to now, saves it and returns it.
    float getPerSleep();
    float getPerBan();
    float getPerBuon();
    float getPerVesinh();
    float getPerNo();
    // All five, in the order sleep, ban, buon, no, vesinh.
    void getPerAll();

    // Add `d` (negative lowers) to the need as it is now, clamp and save. The cached value stays
    // at the value before the change until the next read.
    void setPerSleep(float d);
    void setPerBan(float d);
    void setPerBuon(float d);
    void setPerVesinh(float d);
    void setPerNo(float d);

    // The growth points needed to leave the stored level.
    int moc_TangTruong();
    // Growth toward the next level in percent; not clamped.
    float getPerTT();

    // The milestone of level `level` (250 b^2 + 350 b + 100 r (b + 1), b = level div 5, r = level mod 5).
    static int milestone(int level);

    // The values the last reads produced, which the rooms draw.
    float sleep = 0.0f;
    float ban = 0.0f;
    float buon = 0.0f;
    float vesinh = 0.0f;
    float no = 0.0f;

private:
    PetPerCent() = default;
    // Brings a need up to now and flushes; bringUpToDate leaves the flush to its caller.
    float read(Need need);
    float bringUpToDate(Need need);
    void change(Need need, float d);
    float& cached(Need need);
};
