#pragma once

// What the store sells: the 21 foods of the food shop and the 15 garments of the wardrobe, with
// their prices in coins and the level the pet needs before they are offered.

#include <array>
#include <string_view>

namespace shop {

// --- food -----------------------------------------------------------------------------------------

inline constexpr int kFoodCount = 21;

struct FoodDef {
    int price;        // coins
    int unlockLevel;  // "kLevelPet" must be at least this
};

// Food n is row n - 1. 19 is the pill against fullness, 21 the pill against sleepiness; 20 has a
// price but no button on either row, so it is never sold.
// clang-format off
inline constexpr std::array<FoodDef, kFoodCount> kFoods = {{
    {5, 1},   {8, 5},   {8, 10},  {12, 15}, {12, 20}, {5, 1},   {8, 10},  // 1 to 7
    {8, 10},  {5, 1},   {8, 5},   {8, 5},   {8, 5},   {12, 20}, {12, 15}, // 8 to 14
    {5, 1},   {5, 1},   {8, 10},  {5, 1},   {25, 5},  {12, 15}, {25, 1},  // 15 to 21
}};
// clang-format on

inline constexpr const FoodDef& food(int n) { return kFoods[static_cast<std::size_t>(n - 1)]; }

// The two rows of the food shop: three foods a page. The upper row holds the odd numbers (its last
// page only 19 and 21), the lower row the even numbers 2 to 18.
inline constexpr int kFoodsPerPage = 3;
inline constexpr int kUpperPages = 4;
inline constexpr int kLowerPages = 3;
// The food in column `column` of page `page` of a row, or 0 where that place is empty.
inline constexpr int upperRowFood(int page, int column) {
    const int n = 6 * page + 1 + 2 * column;
    return n <= kFoodCount ? n : 0;
}
inline constexpr int lowerRowFood(int page, int column) { return 6 * page + 2 + 2 * column; }

// --- clothes --------------------------------------------------------------------------------------

enum class Category { Ao = 1, Giay = 2, Kinh = 3 };  // dresses, shoes, glasses
inline constexpr int kCategoryCount = 3;
inline constexpr int kGarmentsPerCategory = 5;

struct GarmentDef {
    std::string_view name;  // shown as it stands
    int price;              // coins
    int unlockLevel;
    float bonus;  // added to "kSpeed" when bought
};

inline constexpr std::array<std::array<GarmentDef, kGarmentsPerCategory>, kCategoryCount> kGarments = {{
    {{
        {"Rainbow dress", 200, 2, 0.1f},
        {"Pink sportswear", 400, 10, 0.2f},
        {"Hawaii dress", 700, 15, 0.3f},
        {"Cute pink dress", 1200, 20, 0.4f},
        {"Red christmas dress", 2000, 30, 0.5f},
    }},
    {{
        {"Blue bow shoes", 200, 2, 0.1f},
        {"Kid's shoes", 300, 10, 0.2f},
        {"Sailor jupiter shoes", 500, 15, 0.3f},
        {"Cute pink shoes", 800, 25, 0.4f},
        {"Stylish purple shoes", 1200, 30, 0.5f},
    }},
    {{
        {"Black sunglasses", 200, 5, 0.1f},
        {"Heart glasses", 300, 5, 0.2f},
        {"Mysterious blue glasses", 500, 20, 0.3f},
        {"Cute pink glasses", 800, 25, 0.4f},
        {"Youthful blue glasses", 1200, 30, 0.5f},
    }},
}};

inline constexpr const GarmentDef& garment(Category c, int n) {
    return kGarments[static_cast<std::size_t>(static_cast<int>(c) - 1)][static_cast<std::size_t>(n - 1)];
}

// The stored keys of a category: the stem of its bought flags ("kAoBought" + n) and the key of the
// number worn (0 for none).
struct CategoryKeys {
    std::string_view boughtStem;
    std::string_view wornKey;
};
inline constexpr std::array<CategoryKeys, kCategoryCount> kCategoryKeys = {{
    {"kAoBought", "kThan"},
    {"kGiayBought", "kChan"},
    {"kKinhBought", "kDau"},
}};
inline constexpr const CategoryKeys& keysOf(Category c) {
    return kCategoryKeys[static_cast<std::size_t>(static_cast<int>(c) - 1)];
}

}  // namespace shop
