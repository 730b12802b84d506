#pragma once
// Names the services share with the rest of the game: the privacy-choice
// preference and its two words. Kept in one place so that they follow the
// game's list of preference keys.
namespace ov::services {

inline constexpr const char* kPrefIsPrivacyPolicyAccepted = "IsPrivacyPolicyAccepted";
inline constexpr const char* kYes = "Yes";
inline constexpr const char* kNo = "No";

}  // namespace ov::services
