// The --ads-* switches: settings of the local test ad network for a run.
//
//   --ads-offline              every ad load fails with a message (start-ups report a failure)
//   --ads-latency SECONDS      real seconds from a load to its result (default 0.5)
//   --ads-fail RULE            inject failures by a failure rule, TARGET[@UNIT][:COUNT]
//                              (repeatable), e.g. interstitial:3, rewarded, all, rewarded-show:1, init:1
//   --ads-close-delay SECONDS  seconds before an interstitial's close control appears (2.5)
//   --ads-requests FILE        write every ad request to FILE at exit, one per line
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

struct AdOptions {
  bool offline = false;
  std::optional<double> latency;
  std::optional<double> closeDelay;
  std::vector<std::string> failureRules;  ///< --ads-fail, each as written (checked when read)
  std::string requestsFile;
};

/// When args[i] is an --ads-* switch, reads it (and its value, moving i on) into `out` and
/// returns true; `error` is set when its value is bad. False for any other argument.
bool parseAdOption(const std::vector<std::string>& args, size_t& i, AdOptions& out, std::string& error,
                   bool& handled);
/// Usage lines of the switches.
const char* adUsageText();
/// Sets up the world's test network for the run: the switches, and the font of its creatives.
bool applyAdOptions(engine::World& world, const AdOptions& opt, const std::string& assetsRoot, std::string& error);
/// --ads-requests: writes the request record. False with a message when it cannot be written.
bool writeAdRequests(engine::World& world, const AdOptions& opt, std::string& error);

}  // namespace app
