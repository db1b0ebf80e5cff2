#pragma once

// The wardrobe's preview pig ("ClothesVC_Pet.csb", the node "quillo" of "ClothesVC.csb"): the pig
// of the rooms, standing and breathing (its timeline "action1", looped), with every garment of the
// store on it as a hidden picture found by tag. Garment n of a category shows alone; n = 0 shows
// none of that category.
//
//   dresses  children of "body" tagged 110 + n
//   shoes    children of "chanP" (right foot) tagged 120 + n and of "chanT" (left foot) 130 + n
//   glasses  children of "dau" (head) tagged 140 + n

#include <string_view>

#include "engine/layout/HandlerOwner.h"
#include "engine/ui/Layout.h"

class ClothesVC_Pet : public qe::ui::Layout, public qe::HandlerOwner {
public:
    static constexpr std::string_view kLayoutFile = "ClothesVC_Pet.csb";
    static constexpr int kDressTag = 110;
    static constexpr int kRightShoeTag = 120;
    static constexpr int kLeftShoeTag = 130;
    static constexpr int kGlassesTag = 140;

    static ClothesVC_Pet* create();
    const char* className() const override { return "ClothesVC_Pet"; }

    void onEnter() override;

    void showAo(int n);
    void showGiay(int n);
    void showKinh(int n);

    // The garment of each kind shown now (0: none), read from the pictures.
    int shownAo() const;
    int shownGiay() const;
    int shownKinh() const;

    ClothesVC_Pet();

private:
    qe::Node* body() const;
    qe::Node* part(std::string_view name) const;
};
