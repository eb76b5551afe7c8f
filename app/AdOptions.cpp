/*
 * Turns the --ads-* command-line switches into settings for the world's test ad network and, on
 * request, dumps the requests that network recorded. Parsing only fills an AdOptions; applying it
 * later copies the values into the network, and the dump reads the network's record back, so it
 * belongs after the run. Each step reports failure by returning false with a message in `error`.
 */
#include "app/AdOptions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "adsdk/TestNetwork.h"
#include "engine/core/FileOutput.h"
#include "engine/ui/Font.h"

namespace app {
namespace {

// The whole text must be a number: "1.5" passes, while "1.5s" stops at the 's' and fails. Empty
// text is refused first because strtod would read it as 0. `out` may be overwritten even on
// failure.
bool seconds(const std::string& s, double lo, double hi, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return *end == '\0' && std::isfinite(out) && out >= lo && out <= hi;
}

}  // namespace

const char* adUsageText() {
  return "               [--ads-offline] [--ads-latency SECONDS] [--ads-fail RULE]\n"
         "               [--ads-close-delay SECONDS] [--ads-requests FILE]\n"
         "  --ads-fail RULE: a failure rule, TARGET[@UNIT][:COUNT] (repeatable), e.g. interstitial:3, all\n";
}

// False means a bad switch. An argument without the --ads- prefix returns true with `handled`
// false, leaving `i` and `o` untouched.
bool parseAdOption(const std::vector<std::string>& args, size_t& i, AdOptions& o, std::string& error,
                   bool& handled) {
  const std::string& a = args[i];
  handled = a.rfind("--ads-", 0) == 0;
  if (!handled) return true;
  if (a == "--ads-offline") {
    o.offline = true;
    return true;
  }
  if (i + 1 >= args.size() || args[i + 1].empty()) {
    error = "option " + a + " needs a value";
    return false;
  }
  // Leaves `i` on the value, so the caller's own increment steps past it.
  const std::string& v = args[++i];
  double s = 0;
  if (a == "--ads-latency" || a == "--ads-close-delay") {
    if (!seconds(v, 0, 600, s)) {
      error = a + " takes seconds from 0 to 600, got '" + v + "'";
      return false;
    }
    (a == "--ads-latency" ? o.latency : o.closeDelay) = s;
  } else if (a == "--ads-fail") {
    // Checked here so that a typo ends the run before it starts.
    adsdk::FailureRule rule;
    std::string why;
    if (!adsdk::TestNetwork::parseFailure(v, rule, why)) {
      error = "--ads-fail: " + why;
      return false;
    }
    // The parsed rule is dropped and the text kept; applyAdOptions hands it to addFailure.
    o.failureRules.push_back(v);
  } else if (a == "--ads-requests") {
    o.requestsFile = v;
  } else {
    error = "unknown option '" + a + "' (try --help)";
    return false;
  }
  return true;
}

bool applyAdOptions(engine::World& world, const AdOptions& opt, const std::string& assetsRoot, std::string& error) {
  adsdk::TestNetwork& n = adsdk::TestNetwork::of(world);
  n.font = engine::Font::load(assetsRoot + "/fonts/DejaVuSans.ttf");
  n.offline = opt.offline;
  // Tests presence, not value: an explicit 0 is applied, an absent switch keeps the network's own
  // latency.
  if (opt.latency) n.latency = *opt.latency;
  if (opt.closeDelay) n.interstitialCloseDelay = *opt.closeDelay;
  // A refused rule stops here, with the settings and rules before it already applied.
  for (const std::string& f : opt.failureRules)
    if (!n.addFailure(f, error)) return false;
  return true;
}

bool writeAdRequests(engine::World& world, const AdOptions& opt, std::string& error) {
  if (opt.requestsFile.empty()) return true;
  // One line per request: serial, time, format, unit, keywords, extras, child-directed, result.
  std::string out;
  for (const adsdk::RequestRecord& r : adsdk::TestNetwork::of(world).requests()) {
    char t[32];
    std::snprintf(t, sizeof t, "%.3f", r.time);
    out += std::to_string(r.serial) + ' ' + t + ' ' + adsdk::formatName(r.format) + ' ' + r.unitId + " keywords=";
    for (size_t k = 0; k < r.request.keywords.size(); ++k) out += (k ? "," : "") + r.request.keywords[k];
    out += " extras=";
    bool first = true;
    // Pairs come out as extras=a=1,b=2, or a bare extras= when there are none.
    for (auto& [key, value] : r.request.extras) {
      out += (first ? "" : ",") + key + '=' + value;
      first = false;
    }
    out += std::string(" childDirected=") + (r.request.childDirected ? "1 " : "0 ") +
           (r.failed ? "failed: " + r.message : std::string("served")) + '\n';
  }
  std::string why;
  if (!engine::writeWholeFile(opt.requestsFile, out, why)) {
    error = "cannot write the ad request file '" + opt.requestsFile + "': " + why;
    return false;
  }
  return true;
}

}  // namespace app
