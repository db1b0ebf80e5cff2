#pragma once

// The catalogue of everything the game keeps across launches: every storage key with its type and
// the value the first run gives it, and the writing of the first-run defaults.
//
// Keys are case-sensitive and used exactly as written ("KPerTangtruong" with a capital K, "isGoTam"
// without the leading k). A numbered key is its stem followed by the decimal number ("%s%d"):
// keys::numbered(keys::kFood, 3) is "kFood3".

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace keys {

inline constexpr char kIsFirstSetting[] = "kIsFirstSetting";
inline constexpr char isGoTam[] = "isGoTam";
inline constexpr char kIsRoom1[] = "kIsRoom1";
inline constexpr char kSoundMute[] = "kSoundMute";
inline constexpr char kLevelPet[] = "kLevelPet";
inline constexpr char KPerTangtruong[] = "KPerTangtruong";
inline constexpr char kSpeed[] = "kSpeed";
// The level whose coin bonus has not been paid yet (0 or missing: none); written with the level.
inline constexpr char kLevelBonusDue[] = "kLevelBonusDue";
inline constexpr char kPerSleep[] = "kPerSleep";
inline constexpr char kPerBan[] = "kPerBan";
inline constexpr char kPerBuon[] = "kPerBuon";
inline constexpr char kPerVesinh[] = "kPerVesinh";
inline constexpr char kPerNo[] = "kPerNo";
inline constexpr char kDateSleep[] = "kDateSleep";
inline constexpr char kDateBan[] = "kDateBan";
inline constexpr char kDateBuon[] = "kDateBuon";
inline constexpr char kDateVesinh[] = "kDateVesinh";
inline constexpr char kDateNo[] = "kDateNo";
inline constexpr char kPetIsSleep[] = "kPetIsSleep";
inline constexpr char kPetIsDoi[] = "kPetIsDoi";
inline constexpr char kPetIsBan[] = "kPetIsBan";
inline constexpr char kPetIsBuon[] = "kPetIsBuon";
inline constexpr char kPetIsBuonngu[] = "kPetIsBuonngu";
inline constexpr char kPetIsVesinh[] = "kPetIsVesinh";
inline constexpr char kNamePet[] = "kNamePet";
inline constexpr char kAgePet[] = "kAgePet";
inline constexpr char kisAddName[] = "kisAddName";
inline constexpr char kisAddAge[] = "kisAddAge";
inline constexpr char kSoXu[] = "kSoXu";
inline constexpr char kThan[] = "kThan";
inline constexpr char kChan[] = "kChan";
inline constexpr char kDau[] = "kDau";
inline constexpr char kDateDaily[] = "kDateDaily";
inline constexpr char kDateEvent[] = "kDateEvent";
inline constexpr char kDailyState[] = "kDailyState";
inline constexpr char kDailyNumClaim[] = "kDailyNumClaim";
inline constexpr char kEventShare[] = "kEventShare";
inline constexpr char kDateXemQC[] = "kDateXemQC";
inline constexpr char kHighScore[] = "kHighScore";  // also the stem of the per-game best scores

// Stems of numbered keys.
inline constexpr char kFood[] = "kFood";              // 1 to 21: number owned
inline constexpr char kFoodTTper[] = "kFoodTTper";    // 1 to 21: growth points of one serving
inline constexpr char kAoBought[] = "kAoBought";      // shirt %d bought
inline constexpr char kGiayBought[] = "kGiayBought";  // shoes %d bought
inline constexpr char kKinhBought[] = "kKinhBought";  // glasses %d bought
inline constexpr char kDailyNum[] = "kDailyNum";      // 1 to 3: game of mission %d
inline constexpr char kEventCell[] = "kEventCell";    // 1 to 4: event %d claimed
inline constexpr char kEventDone[] = "kEventDone";    // 1 to 4: event %d ready to claim

// "%s%d" of a stem and a number.
std::string numbered(std::string_view stem, int number);

}  // namespace keys

enum class KeyType { Bool, Int, Double, Date, String };

// What the first run does with a key.
enum class FirstRun {
    Value,           // the first-run defaults write `value`
    FoodGrowth,      // the first-run defaults write GameKeys::kFoodGrowthPoints[number - 1]
    Now,             // the first-run defaults write the current date and time
    NowMinus3Hours,  // the current date with 3 subtracted from its hour field, not normalised
    EveryLaunch,     // written with `value` at every launch by the application object
    DailyReset,      // written by the daily reset of missions and events
    None,            // not written; reads as the type's missing value
};

struct KeyDef {
    std::string_view key;  // the key, or the stem of a numbered key
    KeyType type;
    FirstRun firstRun;
    double value = 0;  // for Value and EveryLaunch: bool as 0 / 1, int or double
    int first = 0;     // numbers of a numbered key, first to last; 0 for a plain key
    int last = 0;      // 0 with first 1: any number from 1 (the wardrobe's items)
    double max = 0;    // in GameKeys::kRanges only: the highest value
};

class GameKeys {
public:
    // Growth points of one serving of food 1 to 21. 19 (negative) is the pill against fullness,
    // 21 (zero) the pill against sleepiness.
    // clang-format off
    static constexpr std::array<int, 21> kFoodGrowthPoints = {
    //   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15  16  17  18    19  20  21
        10, 20, 20, 35, 35, 10, 20, 20, 10, 20, 20, 20, 35, 35, 10, 10, 20, 10, -100, 35,  0};
    // clang-format on

    static constexpr double kFirstRunNeed = 50;  // percent, all five needs
    static constexpr int kXemQCHoursBack = 3;

    static constexpr std::array<KeyDef, 48> kCatalogue = {{
        {keys::kIsFirstSetting, KeyType::Bool, FirstRun::Value, 1},
        {keys::isGoTam, KeyType::Bool, FirstRun::EveryLaunch, 0},
        {keys::kIsRoom1, KeyType::Bool, FirstRun::Value, 1},  // cleared when the living room is left
        {keys::kSoundMute, KeyType::Bool, FirstRun::Value, 0},
        {keys::kLevelPet, KeyType::Int, FirstRun::Value, 1},
        {keys::KPerTangtruong, KeyType::Double, FirstRun::None},
        {keys::kSpeed, KeyType::Double, FirstRun::Value, 1},  // each garment bought adds its bonus
        {keys::kLevelBonusDue, KeyType::Int, FirstRun::None},
        {keys::kPerSleep, KeyType::Double, FirstRun::Value, kFirstRunNeed},
        {keys::kPerBan, KeyType::Double, FirstRun::Value, kFirstRunNeed},
        {keys::kPerBuon, KeyType::Double, FirstRun::Value, kFirstRunNeed},
        {keys::kPerVesinh, KeyType::Double, FirstRun::Value, kFirstRunNeed},
        {keys::kPerNo, KeyType::Double, FirstRun::Value, kFirstRunNeed},
        {keys::kDateSleep, KeyType::Date, FirstRun::Now},
        {keys::kDateBan, KeyType::Date, FirstRun::Now},
        {keys::kDateBuon, KeyType::Date, FirstRun::Now},
        {keys::kDateVesinh, KeyType::Date, FirstRun::Now},
        {keys::kDateNo, KeyType::Date, FirstRun::Now},
        {keys::kPetIsSleep, KeyType::Bool, FirstRun::None},
        {keys::kPetIsDoi, KeyType::Bool, FirstRun::None},
        {keys::kPetIsBan, KeyType::Bool, FirstRun::None},
        {keys::kPetIsBuon, KeyType::Bool, FirstRun::None},
        {keys::kPetIsBuonngu, KeyType::Bool, FirstRun::None},
        {keys::kPetIsVesinh, KeyType::Bool, FirstRun::None},
        {keys::kNamePet, KeyType::String, FirstRun::None},
        {keys::kAgePet, KeyType::String, FirstRun::None},  // the year picked, as decimal text
        {keys::kisAddName, KeyType::Bool, FirstRun::None},
        {keys::kisAddAge, KeyType::Bool, FirstRun::None},
        {keys::kSoXu, KeyType::Int, FirstRun::None},
        {keys::kFood, KeyType::Int, FirstRun::None, 0, 1, 21},
        {keys::kFoodTTper, KeyType::Int, FirstRun::FoodGrowth, 0, 1, 21},
        {keys::kAoBought, KeyType::Bool, FirstRun::None, 0, 1, 0},  // numbered by the wardrobe's items
        {keys::kGiayBought, KeyType::Bool, FirstRun::None, 0, 1, 0},
        {keys::kKinhBought, KeyType::Bool, FirstRun::None, 0, 1, 0},
        {keys::kThan, KeyType::Int, FirstRun::None},  // 0 is none worn
        {keys::kChan, KeyType::Int, FirstRun::None},
        {keys::kDau, KeyType::Int, FirstRun::None},
        {keys::kDateDaily, KeyType::Int, FirstRun::None},  // day of the month of the last reset
        {keys::kDateEvent, KeyType::Int, FirstRun::None},
        {keys::kDailyState, KeyType::Int, FirstRun::DailyReset},
        {keys::kDailyNumClaim, KeyType::Int, FirstRun::DailyReset},
        {keys::kDailyNum, KeyType::Int, FirstRun::DailyReset, 0, 1, 3},
        {keys::kEventShare, KeyType::Int, FirstRun::DailyReset},
        {keys::kDateXemQC, KeyType::Date, FirstRun::NowMinus3Hours},  // last rewarded video; nothing reads it
        // Cell 2 (the welcome gift) is never reset; "kEventDone2" is set once on the very first launch.
        {keys::kEventCell, KeyType::Bool, FirstRun::DailyReset, 0, 1, 4},
        {keys::kEventDone, KeyType::Bool, FirstRun::DailyReset, 0, 1, 4},
        {keys::kHighScore, KeyType::Int, FirstRun::None, 0, 1, 6},  // best score of mini-game %d
        {keys::kHighScore, KeyType::Int, FirstRun::None},           // read once when the store is made; never written
    }};

    // Keys whose values have a plain range: a stored value outside it (a tampered or damaged file)
    // reads as the nearest end. At level 14650 a feeding adds growth but no level, so no milestone
    // above it is ever taken (and higher levels overflow its arithmetic). Keys left out may go
    // anywhere: "kFoodTTper%d" is -100 for a pill, "KPerTangtruong" may fall below 0, "kSpeed"
    // grows with every garment.
    static constexpr int kMaxLevel = 14650;
    static constexpr double kMaxCount = 2147483647.0;
    static constexpr std::array<KeyDef, 8> kRanges = {{
        // `value` is the lowest value, `max` below the highest.
        {keys::kLevelPet, KeyType::Int, FirstRun::None, 1, 0, 0, kMaxLevel},
        {keys::kSoXu, KeyType::Int, FirstRun::None, 0, 0, 0, kMaxCount},
        {keys::kFood, KeyType::Int, FirstRun::None, 0, 1, 21, kMaxCount},
        {keys::kPerSleep, KeyType::Double, FirstRun::None, 0, 0, 0, 100},
        {keys::kPerBan, KeyType::Double, FirstRun::None, 0, 0, 0, 100},
        {keys::kPerBuon, KeyType::Double, FirstRun::None, 0, 0, 0, 100},
        {keys::kPerVesinh, KeyType::Double, FirstRun::None, 0, 0, 0, 100},
        {keys::kPerNo, KeyType::Double, FirstRun::None, 0, 0, 0, 100},
    }};
    // The range entry of a key ("kFood3" by its full name), or null when its values may go anywhere.
    static const KeyDef* rangeOf(std::string_view key);

    // The entry of a key (a numbered key by its full name, "kFood3"), or null when unknown.
    static const KeyDef* find(std::string_view key);

    // Writes the first-run defaults in their fixed order: "kIsFirstSetting", "kLevelPet", the five
    // need dates (each read from the clock at its own write), the five need values, "kFoodTTper1" to
    // "kFoodTTper21", "kSpeed", "kIsRoom1", "kSoundMute", "kDateXemQC".
    //
    // The values go into the store first and reach the disk in one flush at the end: a launch
    // killed part way through leaves either no defaults at all (and the next launch writes them
    // all, since "kIsFirstSetting" is not set) or every one of them, never a first-run marker
    // without the values it stands for. The daily reset of missions and events is not part of
    // this; the application object calls it after.
    static void writeFirstRunDefaults();
};
