// Small value types shared by every ad format: what an event carries, the reward of a rewarded
// ad, the start-up status, and the banner's size and position.
#pragma once

#include <string>

namespace adsdk {

enum class AdFormat { Banner, Interstitial, Rewarded };

/// "banner", "interstitial", "rewarded".
const char* formatName(AdFormat format);

/// Data of an ad event; failure events carry a message saying why.
struct AdEventArgs {
  std::string message;
};

/// What a rewarded ad grants when it has been watched to its end.
struct Reward {
  std::string type;
  double amount = 0;
};

/// Reported once per start-up call. A failed start-up still lets ads be requested (they may
/// fail to load).
struct InitializationStatus {
  bool success = true;
  std::string message;
};

/// Standard: a fixed 6.4:1 strip. Smart: its height follows the screen height (9 %, 32 to 90
/// pixels' worth at 720 lines) and it is 8 times as wide as high, at most 60 % of the screen's
/// width (narrower screens get a proportionally lower banner, so the corners stay free).
enum class BannerSize { Standard, Smart };
/// The banner stands at the centre of the top or bottom edge.
enum class BannerPosition { Top, Bottom };

}  // namespace adsdk
