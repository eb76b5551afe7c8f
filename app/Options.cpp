/*
 * Turns the command line into an Options value in one pass, left to right, so an option given
 * twice keeps its last value. Numbers go through toLong or toFloat, which take a text only if it
 * is a number to its last character, and each option then checks its own range. The first bad
 * argument ends the pass with one line in `error`; what was stored before it stays in the Options,
 * so a caller must not use them after false.
 */
#include "app/Options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace app {
namespace {

// 64 bits everywhere: a long is 32 bits in the browser build.
bool toLong(const std::string& s, long long& v) {
  // strtoll reads an empty text as 0 and leaves the end at its terminator, which would pass the
  // test below.
  if (s.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an old error would otherwise refuse a
  // good number. The end pointer catches trailing text: "12abc" stops at the a.
  errno = 0;
  v = std::strtoll(s.c_str(), &end, 10);
  return *end == '\0' && errno == 0;
}

bool toFloat(const std::string& s, float& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtof(s.c_str(), &end);
  // A number too large for a float comes back as infinity, and strtof also reads the words "inf"
  // and "nan"; isfinite refuses all of these.
  return *end == '\0' && std::isfinite(v);
}

}  // namespace

const char* usageText() {
  return "usage: carwash [--headless] [--scene NAME] [--frames N] [--dt SECONDS] [--size WxH]\n"
         "               [--screenshot PATH] [--replay FILE] [--record FILE] [--log FILE]\n"
         "               [--prefs DIR] [--assets DIR] [--seed N] [--car N] [--offline] [--check]\n"
         "               [--fps N] [--verbose] [--autoplay] [--autoplay-with HANDS] [--photos DIR]\n"
         "               [--components] [--lang CODE]\n";
}

bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Fetches the argument after the option and moves i onto it, so the loop's own step then
    // passes it. The argument is taken as it stands, even when it begins with dashes: "--log
    // --check" names a log file "--check".
    auto value = [&](std::string& out) {
      // An empty value ("--log ''") is no value: it would quietly turn the option off.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    bool adOption = false;
    // The ad switches are tried before the chain below. A false return is a bad ad switch with its
    // error already set; adOption says that the argument was one of them and is dealt with.
    if (!parseAdOption(args, i, o.ads, error, adOption)) return false;
    if (adOption) continue;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--check") {
      o.check = true;
    } else if (a == "--components") {
      o.components = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--autoplay-with") {
      if (!value(o.autoplayHands)) return false;
      static const char* const kHands[] = {"pointer", "keys", "pad", "scan", "taps"};
      if (std::none_of(std::begin(kHands), std::end(kHands), [&](const char* h) { return o.autoplayHands == h; })) {
        error = "--autoplay-with takes pointer, keys, pad, scan or taps";
        return false;
      }
      // Naming the hands is enough to start autoplay; --autoplay need not be given as well.
      o.autoplay = true;
    } else if (a == "--photos") {
      if (!value(o.photos)) return false;
    } else if (a == "--lang") {
      // Checked against the catalogues once the assets root is known.
      if (!value(o.lang)) return false;
    } else if (a == "--fps") {
      long long n;
      if (!value(v)) return false;
      if (!toLong(v, n) || n < 1 || n > 1000) {
        error = "--fps takes frames per second from 1 to 1000, got '" + v + "'";
        return false;
      }
      o.fps = static_cast<int>(n);
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--frames") {
      long long n;
      if (!value(v)) return false;
      // The upper bound matters where long has 32 bits: 2147483648 is refused there instead of
      // being cut to another number. Zero is allowed and means no frames, unlike the default of
      // -1.
      if (!toLong(v, n) || n < 0 || n > std::numeric_limits<long>::max()) {
        error = "--frames takes a whole number of frames, got '" + v + "'";
        return false;
      }
      o.frames = n;
    } else if (a == "--dt") {
      if (!value(v)) return false;
      // The value is parsed straight into the options, so a refused one is left in o.dt. Zero is
      // refused and 1 is allowed.
      if (!toFloat(v, o.dt) || o.dt <= 0 || o.dt > 1) {
        error = "--dt takes seconds between 0 and 1, got '" + v + "'";
        return false;
      }
    } else if (a == "--size") {
      if (!value(v)) return false;
      auto x = v.find('x');
      long long w, h;
      // The text is split at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves
      // "720x2", which toLong refuses. The order of the tests matters, because w and h have no
      // value until toLong has succeeded for both.
      if (x == std::string::npos || !toLong(v.substr(0, x), w) || !toLong(v.substr(x + 1), h) || w < 16 || h < 16 ||
          w > 16384 || h > 16384) {
        error = "--size takes WIDTHxHEIGHT in pixels (16 to 16384), got '" + v + "'";
        return false;
      }
      o.size = {static_cast<int>(w), static_cast<int>(h)};
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--replay") {
      if (!value(o.replay)) return false;
    } else if (a == "--record") {
      if (!value(o.record)) return false;
    } else if (a == "--log") {
      if (!value(o.log)) return false;
    } else if (a == "--prefs") {
      if (!value(o.prefs)) return false;
    } else if (a == "--assets") {
      if (!value(o.assets)) return false;
    } else if (a == "--car") {
      long long n;
      if (!value(v)) return false;
      // With kCarCount at 4, the ids 0 to 3 pass and the message says "0 to 3".
      if (!toLong(v, n) || n < 0 || n >= kCarCount) {
        error = "--car takes a car the game has, 0 to " + std::to_string(kCarCount - 1) + ", got '" + v + "'";
        return false;
      }
      o.car = static_cast<int>(n);
    } else if (a == "--seed") {
      long long n;
      if (!value(v)) return false;
      if (!toLong(v, n) || n < 0 || n > 4294967295LL) {
        // The bound is the largest 32-bit unsigned value, so the cast below loses nothing, and -1
        // is refused instead of wrapping round to it.
        error = "--seed takes a whole number from 0 to 4294967295, got '" + v + "'";
        return false;
      }
      o.seed = static_cast<unsigned>(n);
    } else {
      error = "unknown option '" + a + "' (try --help)";
      return false;
    }
  }
  return true;
}

}  // namespace app
