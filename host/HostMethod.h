#pragma once

// Every static method of the host (the Java part of the application) that the game calls: its class
// path, its name and its JNI signature. The JNI bridge looks methods up by exactly these three
// texts; the recording bridge writes them into its record.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// Class paths of the host's helper classes.
namespace hostclass {
inline constexpr std::string_view kTolUtils = "com/tolvana/quillo/TolUtils";
inline constexpr std::string_view kGPGHelper = "com/tolvana/quillo/GPGHelper";
inline constexpr std::string_view kGAManager = "com/tolvana/quillo/GAManager";
inline constexpr std::string_view kUtilityLocalNotification = "com/tolvana/quillo/UtilityLocalNotification";
// The class whose native methods the host calls back (the exported functions).
inline constexpr std::string_view kCppBridge = "com/tolvana/quillo/CppBridge";
}  // namespace hostclass

enum class HostMethodId {
    OnFacebook,
    OnTwitter,
    OnMail,
    OnFeedback,
    OnRate,
    OnBackPressed,
    StartRecord,  // start listening to the microphone
    StopRecord,
    ShowVideoAds,
    IsVietnameseOnDevice,
    IsLollipopAndAbove,
    ShowVideoOverlay,  // screen recording
    TrackEvent,
    IsSignedIn,
    ShowLeaderboard,
    ReportScore,
    PushLocalNotification,
    UnPushLocalNotification,
    Count
};

struct HostMethod {
    HostMethodId id;
    std::string_view classPath;
    std::string_view name;
    std::string_view signature;
    // The signature ends in "Z": the host answers true or false.
    bool returnsBool() const { return !signature.empty() && signature.back() == 'Z'; }
};

inline constexpr std::array<HostMethod, static_cast<std::size_t>(HostMethodId::Count)> kHostMethods{{
    {HostMethodId::OnFacebook, hostclass::kTolUtils, "onFacebook", "(Ljava/lang/String;Z)V"},
    {HostMethodId::OnTwitter, hostclass::kTolUtils, "onTwitter", "(Ljava/lang/String;Z)V"},
    {HostMethodId::OnMail, hostclass::kTolUtils, "onMail", "(Ljava/lang/String;Z)V"},
    {HostMethodId::OnFeedback, hostclass::kTolUtils, "onFeedback", "()V"},
    {HostMethodId::OnRate, hostclass::kTolUtils, "onRate", "()V"},
    {HostMethodId::OnBackPressed, hostclass::kTolUtils, "onBackPressed", "()V"},
    {HostMethodId::StartRecord, hostclass::kTolUtils, "startRecord", "()V"},
    {HostMethodId::StopRecord, hostclass::kTolUtils, "stopRecord", "()V"},
    {HostMethodId::ShowVideoAds, hostclass::kTolUtils, "showVideoAds", "()V"},
    {HostMethodId::IsVietnameseOnDevice, hostclass::kTolUtils, "isVietnameseOnDevice", "()Z"},
    {HostMethodId::IsLollipopAndAbove, hostclass::kTolUtils, "isLollipopAndAbove", "()Z"},
    {HostMethodId::ShowVideoOverlay, hostclass::kTolUtils, "showVideoOverlay", "()V"},
    {HostMethodId::TrackEvent, hostclass::kGAManager, "trackEvent",
     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    {HostMethodId::IsSignedIn, hostclass::kGPGHelper, "isSignedIn", "()Z"},
    {HostMethodId::ShowLeaderboard, hostclass::kGPGHelper, "showLeaderboard", "(Ljava/lang/String;)V"},
    {HostMethodId::ReportScore, hostclass::kGPGHelper, "reportScore", "(Ljava/lang/String;I)V"},
    // text, year, month 0-11, day, hour, minute, second, repeat interval in ms (0: once), id
    {HostMethodId::PushLocalNotification, hostclass::kUtilityLocalNotification, "pushLocalNotification",
     "(Ljava/lang/String;IIIIIIII)V"},
    {HostMethodId::UnPushLocalNotification, hostclass::kUtilityLocalNotification, "unPushLocalNotification", "(I)V"},
    // title, message
}};

constexpr const HostMethod& hostMethod(HostMethodId id) { return kHostMethods[static_cast<std::size_t>(id)]; }

// The method of that Java name ("startRecord"), if the game calls one.
constexpr std::optional<HostMethodId> findHostMethod(std::string_view name) {
    for (const HostMethod& m : kHostMethods)
        if (m.name == name) return m.id;
    return std::nullopt;
}

namespace hostdetail {
constexpr bool tableInOrder() {
    for (std::size_t i = 0; i < kHostMethods.size(); ++i)
        if (static_cast<std::size_t>(kHostMethods[i].id) != i) return false;
    return true;
}
}  // namespace hostdetail
static_assert(hostdetail::tableInOrder(), "kHostMethods must be listed in the order of HostMethodId");
