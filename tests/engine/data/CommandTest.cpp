// The carwash command's data side, run as a program: the shipped scenes pass --check, the
// committed component reference is what --components prints, the demo scene file renders, and
// a replayed session recorded again gives the same file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include "DataFixture.h"
#include "engine/core/FileInput.h"

namespace datatest {
namespace {

const std::string kCarwash = std::string(CARWASH_BINARY_DIR) + "/app/carwash";

// The status stays -1 when the program could not be started or did not exit normally, so it can't
// be mistaken for the 0 or 1 that the tests expect.
struct Result {
  int status = -1;
  std::string out;
};

// Runs carwash with arguments (quoted by the caller), stdout captured, stderr to `errFile`;
// `before` runs in the same shell first (a limit to set).
Result carwash(const std::string& args, const std::string& errFile = "/dev/null", const std::string& before = "") {
  Result r;
  std::string cmd =
      before + "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + kCarwash + "' " + args + " 2>'" + errFile + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::string slurp(const std::string& path) {
  std::string s;
  engine::readWholeFile(path, s);
  return s;
}

class Command : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a missing program gives
    // this one message instead of a string of failed comparisons.
    if (!std::filesystem::exists(kCarwash)) FAIL() << "build the carwash program first: " << kCarwash;
  }
  TempRoot tmp{"cmd"};
};

TEST_F(Command, ShippedScenesPassTheCheck) {
  Result r = carwash("--check", tmp.path() + "/err.txt");
  EXPECT_EQ(r.status, 0) << slurp(tmp.path() + "/err.txt");
  // The leading space matters: without it "10 errors" would match as well.
  EXPECT_NE(r.out.find(" 0 errors"), std::string::npos) << r.out;
}

TEST_F(Command, CheckFailsOnABrokenScene) {
  tmp.write("assets/scenes/Broken.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  Result r = carwash("--check --assets '" + tmp.path() + "/assets'", tmp.path() + "/err.txt");
  EXPECT_EQ(r.status, 1);
  // The whole of stderr is compared, so a second message or a changed line end fails the test too.
  EXPECT_EQ(slurp(tmp.path() + "/err.txt"), "scenes/Broken.json: object \"A\": unknown component type \"Nope\"\n");
  EXPECT_EQ(r.out, "carwash: 1 scene checked, 1 error\n");
}

// What the game would fail on, --check fails on: a file cut short whose start still parses, a
// scene that names a scene that is not there, and what the behaviours report when they start.
TEST_F(Command, CheckFailsOnWhatTheGameWouldFailOn) {
  const std::string plain = R"({"objects": [{"name": "A"}]})";
  const std::string svg = slurp(std::string(CARWASH_SOURCE_DIR) + "/assets/art/ui/btn_photo.svg");
  const std::string font = slurp(std::string(CARWASH_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf");
  ASSERT_GT(svg.size(), 200u);
  ASSERT_GT(font.size(), 100000u);
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::string errors;
  };
  const std::vector<Case> cases = {
      {"an SVG cut short", {{"scenes/A.json", plain}, {"art/ui/cut.svg", svg.substr(0, svg.size() / 2)}},
       "art/ui/cut.svg: the SVG is cut short (it does not end with </svg>)\n"},
      {"a font cut short", {{"scenes/A.json", plain}, {"fonts/Cut.ttf", font.substr(0, font.size() - 1000)}},
       "fonts/Cut.ttf: the font is cut short: its table"},
      {"a scene named by a button that is not there",
       {{"scenes/A.json", R"({"objects": [{"name": "Go", "components": [{"type": "Button"}, )"
                          R"({"type": "SceneButton", "scene": "Nowhere"}]}]})"}},
       "scenes/A.json: object \"Go\", component SceneButton, field \"scene\": no scene named \"Nowhere\"\n"},
      {"a behaviour's own start-up check", {{"scenes/A.json", R"({"objects": [{"name": "W", "components": [{"type": "LockedWobble"}]}]})"}},
       "scenes/A.json: on start: LockedWobble needs a Button on the same object [W]\n"},
      {"links without a parent gate", {{"scenes/A.json", R"({"objects": [{"name": "Menu", "components": [{"type": "MainMenu"}]}]})"}},
       "scenes/A.json: on start: MainMenu needs a parentGate: without one its links are not opened [Menu]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempRoot root("check");
    for (auto& [path, text] : c.files) root.write("assets/" + path, text);
    Result r = carwash("--check --assets '" + root.path() + "/assets'", root.path() + "/err.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(slurp(root.path() + "/err.txt").rfind(c.errors, 0), 0u) << slurp(root.path() + "/err.txt");
    EXPECT_EQ(r.out, "carwash: 1 scene checked, 1 error\n");
  }
}

TEST_F(Command, CommittedComponentReferenceMatchesTheProgram) {
  Result r = carwash("--components");
  ASSERT_EQ(r.status, 0);
  std::istringstream committed(slurp(std::string(CARWASH_SOURCE_DIR) + "/docs/components.md")), printed(r.out);
  std::string a, b;
  int line = 0;
  bool ca = true, cb = true;
  // Runs until both texts have ended, so that lines left over at the end of either one count as a
  // difference.
  while (ca || cb) {
    ca = static_cast<bool>(std::getline(committed, a));
    cb = static_cast<bool>(std::getline(printed, b));
    ++line;
    if (ca != cb || a != b) {
      ADD_FAILURE() << "docs/components.md is out of date at line " << line << ": has '" << (ca ? a : "<end>")
                    << "', the program prints '" << (cb ? b : "<end>")
                    << "'. Regenerate it: carwash --components > docs/components.md";
      // Stops at the first difference, since one added or removed line shifts all that follow.
      break;
    }
  }
}

TEST_F(Command, DemoSceneFileRendersHeadless) {
  const std::string png = tmp.path() + "/out.png";
  Result r = carwash("--headless --scene Demo --frames 60 --prefs '" + tmp.path() + "' --screenshot '" + png + "'",
                  tmp.path() + "/err.txt");
  ASSERT_EQ(r.status, 0) << slurp(tmp.path() + "/err.txt");
  std::string bytes = slurp(png);
  ASSERT_GT(bytes.size(), 1000u);
  // A PNG file begins with one byte that is not a letter, then the three letters, hence the offset
  // of 1.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

TEST_F(Command, ReplayedSessionRecordsTheSameInput) {
  const std::string script =
      "0 mouse-down 640 360\n2 mouse-move 650 370\n3 mouse-up 650 370\n5 touch-down 1 100 100\n6 touch-up 1 100 100\n"
      "7 back\n";
  // The comment line is not an event, so it must not come back in the recording.
  tmp.write("in.txt", "# a short session\n" + script);
  Result r = carwash("--headless --scene Demo --frames 10 --prefs '" + tmp.path() + "' --replay '" + tmp.path() +
                      "/in.txt' --record '" + tmp.path() + "/out.txt'",
                  tmp.path() + "/err.txt");
  ASSERT_EQ(r.status, 0) << slurp(tmp.path() + "/err.txt");
  std::string recorded = slurp(tmp.path() + "/out.txt");
  // The recording's own first line is cut off before the comparison; from there on it must repeat
  // the script exactly. Ten frames are numbered 0 to 9, which puts the added quit at frame 9.
  ASSERT_FALSE(recorded.empty());
  // The run ended at its frame count: the recording ends with a quit in its last frame.
  EXPECT_EQ(recorded.substr(recorded.find('\n') + 1), script + "9 quit\n") << recorded;
}

// Records a session that was cut by --frames, then replays that recording without --frames. The
// second run has no other end than the recorded quit, so a quit that was lost or ignored would
// keep it from ending.
TEST_F(Command, ARecordingReplaysToItsEndByItself) {
  tmp.write("in.txt", "3 mouse-down 80 250\n5 mouse-up 80 250\n20 mouse-move 700 400\n");
  const std::string prefs = " --prefs '" + tmp.path() + "'";
  Result first = carwash("--headless --scene Workshop --frames 40 --replay '" + tmp.path() + "/in.txt' --record '" +
                             tmp.path() + "/rec1.txt'" + prefs,
                         tmp.path() + "/err.txt");
  ASSERT_EQ(first.status, 0) << slurp(tmp.path() + "/err.txt");
  const std::string rec1 = slurp(tmp.path() + "/rec1.txt");
  // The newlines on both sides make this match a whole line. The last of 40 frames counted from 0
  // is 39.
  EXPECT_NE(rec1.find("\n39 quit\n"), std::string::npos) << rec1;
  // No --frames: the recording's own quit ends the run, in the same frame.
  Result again = carwash("--headless --scene Workshop --replay '" + tmp.path() + "/rec1.txt' --record '" + tmp.path() +
                             "/rec2.txt'" + prefs,
                         tmp.path() + "/err.txt");
  ASSERT_EQ(again.status, 0) << slurp(tmp.path() + "/err.txt");
  // Equal files mean that every event, the quit included, was replayed in the frame it was
  // recorded in.
  EXPECT_EQ(slurp(tmp.path() + "/rec2.txt"), rec1);
}

TEST_F(Command, RefusalsSayWhyInOneLineWithStatusOne) {
  struct Case {
    std::string args;
    std::string message;
  };
  tmp.write("noquit.txt", "0 mouse-down 10 10\n1 mouse-up 10 10\n");
  tmp.write("quitearly.txt", "0 quit\n5 mouse-move 10 10\n");
  const std::string needsEnd =
      "carwash: a headless run needs an end: give --frames N, or a --replay file whose last event is quit\n";
  const std::vector<Case> cases = {
      {"--headless --frames 1 --car 4", "carwash: --car takes a car the game has, 0 to 3, got '4'\n"},
      {"--headless --frames 1 --car -1", "carwash: --car takes a car the game has, 0 to 3, got '-1'\n"},
      {"--headless --frames 1 --car 2x", "carwash: --car takes a car the game has, 0 to 3, got '2x'\n"},
      {"--headless", needsEnd},
      {"--headless --replay '" + tmp.path() + "/noquit.txt'", needsEnd},
      {"--headless --replay '" + tmp.path() + "/quitearly.txt'", needsEnd},
      {"--fps 0", "carwash: --fps takes frames per second from 1 to 1000, got '0'\n"},
      {"--fps fast", "carwash: --fps takes frames per second from 1 to 1000, got 'fast'\n"},
      // An empty value is no value: it would turn the option off without a word.
      {"--headless --frames 1 --scene ''", "carwash: option --scene needs a value\n"},
      {"--headless --frames 1 --replay ''", "carwash: option --replay needs a value\n"},
      {"--headless --frames 1 --log ''", "carwash: option --log needs a value\n"},
      {"--headless --frames 1 --record ''", "carwash: option --record needs a value\n"},
      {"--headless --frames 1 --assets ''", "carwash: option --assets needs a value\n"},
      {"--headless --frames 1 --screenshot ''", "carwash: option --screenshot needs a value\n"},
      {"--headless --frames 1 --photos ''", "carwash: option --photos needs a value\n"},
      {"--headless --frames 1 --ads-requests ''", "carwash: option --ads-requests needs a value\n"},
      {"--headless --frames 1 --prefs '' --prefs", "carwash: option --prefs needs a value\n"},
      // An assets root with no scenes: a missing folder, and a tree without scenes/.
      {"--headless --frames 1 --assets /nonexistent",
       "carwash: no scenes under /nonexistent (looked in /nonexistent/scenes for .json files; --assets names the "
       "game's assets folder)\n"},
      {"--headless --frames 1 --assets '" + tmp.path() + "'",
       "carwash: no scenes under " + tmp.path() + " (looked in " + tmp.path() +
           "/scenes for .json files; --assets names the game's assets folder)\n"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.args);
    Result r = carwash(c.args + " --prefs '" + tmp.path() + "'", tmp.path() + "/err.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(slurp(tmp.path() + "/err.txt"), c.message);
  }
  // The last car is there.
  Result last = carwash("--headless --frames 2 --car 3 --prefs '" + tmp.path() + "'", tmp.path() + "/err.txt");
  EXPECT_EQ(last.status, 0) << slurp(tmp.path() + "/err.txt");
}

TEST_F(Command, WithoutADisplayAWindowIsRefusedAndHeadlessSuggested) {
  // As a shell with no display: no DISPLAY, no Wayland, no driver asked for.
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR SDL_AUDIODRIVER=dummy '" +
                          kCarwash + "' --frames 5 --prefs '" + tmp.path() + "' 2>'" + tmp.path() + "/err.txt'";
  // Runs the shell command directly, because the carwash() helper would set SDL_VIDEODRIVER=dummy
  // and so hide the missing display.
  const int st = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 1);
  EXPECT_EQ(slurp(tmp.path() + "/err.txt"), "carwash: no display to open a window on; use --headless to run without one\n");
  // Asking for SDL's dummy driver by name is a choice, not a missing display.
  Result dummy = carwash("--frames 5 --prefs '" + tmp.path() + "'", tmp.path() + "/err.txt");
  // The helper asks for the dummy driver, so the same run, again without --headless, now succeeds.
  EXPECT_EQ(dummy.status, 0) << slurp(tmp.path() + "/err.txt");
}

TEST_F(Command, TheConsoleShowsWarningsAndErrorsTheLogFileEveryLine) {
  // The shower's work on car 0 logs info lines (the foam's percentages); only with --verbose do
  // they reach the console, and the log file has them either way.
  const std::string run = "--headless --scene Workshop --frames 700 --replay '" + std::string(CARWASH_SOURCE_DIR) +
                          "/tests/play/workshop_car0.replay' --prefs '" + tmp.path() + "' --log '" + tmp.path() +
                          "/log.txt'";
  Result quiet = carwash(run, tmp.path() + "/err.txt");
  ASSERT_EQ(quiet.status, 0);
  const std::string console = slurp(tmp.path() + "/err.txt"), file = slurp(tmp.path() + "/log.txt");
  EXPECT_EQ(console.find("INFO"), std::string::npos) << console;
  EXPECT_NE(file.find("INFO: Filled\n"), std::string::npos) << file;
  Result loud = carwash(run + " --verbose", tmp.path() + "/err2.txt");
  ASSERT_EQ(loud.status, 0);
  // The console is the log file with each warning once (the two canvases of the car warn alike)
  // and, at the end, how many more times each came; the quiet one has no info lines.
  auto consoleOf = [](const std::string& log, bool verbose) {
    std::istringstream lines(log);
    std::string line, out, tail;
    std::map<std::string, int> seen;
    std::vector<std::string> order;
    while (std::getline(lines, line)) {
      if (line.rfind("INFO: ", 0) == 0 && !verbose) continue;
      if (line.rfind("WARNING: ", 0) == 0 && seen[line]++ > 0) continue;
      if (line.rfind("WARNING: ", 0) == 0) order.push_back(line);
      out += line + "\n";
    }
    for (const std::string& w : order)
      if (seen[w] > 1) tail += w + " (and " + std::to_string(seen[w] - 1) + " more like it)\n";
    return out + tail;
  };
  EXPECT_NE(consoleOf(file, true), file) << "the replay's canvases should repeat a warning";
  EXPECT_EQ(slurp(tmp.path() + "/err2.txt"), consoleOf(slurp(tmp.path() + "/log.txt"), true));
  EXPECT_EQ(console, consoleOf(file, false));
}

TEST_F(Command, BadDataEndsWithOneLineAndStatusOne) {
  struct Case {
    std::string args;
    std::string message;
  };
  tmp.write("bad.txt", "0 jump\n");
  tmp.write("garbage.txt", "0 \x1b[2J\x07\xff\xfejump \xc3\xa9t\xc3\n");
  const std::vector<Case> cases = {
      // Bytes from the file reach the terminal escaped: no escape sequence, no bell, no broken
      // UTF-8 (a well-formed letter stays as it is).
      {"--headless --frames 1 --replay '" + tmp.path() + "/garbage.txt'",
       "carwash: " + tmp.path() + "/garbage.txt: line 1: unknown event '\\x1B[2J\\x07\\xFF\\xFEjump'\n"},
      {"--headless --frames 1 --replay '" + tmp.path() + "/none.txt'",
       "carwash: cannot read input file '" + tmp.path() + "/none.txt'\n"},
      {"--headless --frames 1 --replay '" + tmp.path() + "/bad.txt'",
       "carwash: " + tmp.path() + "/bad.txt: line 1: unknown event 'jump'\n"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.args);
    Result r = carwash(c.args + " --prefs '" + tmp.path() + "'", tmp.path() + "/err.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(slurp(tmp.path() + "/err.txt"), c.message);
  }
}

// A scene the game can reach that is missing or broken is found at start, not as a loop in play,
// however far down the chain it is (the main menu names Nowhere, which names Deeper), and a
// scene nothing names is no concern of the start. A file that is only missing has a placeholder
// stand in: the start says so and the game goes on.
TEST_F(Command, ABrokenSceneOfTheGameIsAnErrorAtStart) {
  struct Case {
    const char* what;
    std::string nowhere;  // empty: no such file
    std::string loading;
    std::string deeper;
    std::string said;
    int status;
  };
  const std::string plain = R"({"objects": []})";
  const std::string named = "scenes/MainMenu.json: object \"Go\", component SceneButton, field \"scene\" names it";
  const char* const toDeeper = R"({"objects": [{"name": "On", "components": [{"type": "Button"}, )"
                               R"({"type": "SceneButton", "scene": "Deeper"}]}]})";
  auto sprite = [](const std::string& ref) {
    return R"({"objects": [{"name": "B", "components": [{"type": "SpriteRenderer", "sprite": ")" + ref + R"("}]}]})";
  };
  const std::string deeperSprite = "scenes/Deeper.json: object \"B\", component SpriteRenderer, field \"sprite\": ";
  const std::vector<Case> cases = {
      {"a missing scene", "", plain, plain, "the scene \"Nowhere\" is missing (scenes/Nowhere.json; " + named + ")", 1},
      {"a broken loading screen", plain, R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", plain,
       "scenes/Loading.json: object \"A\": unknown component type \"Nope\"", 1},
      {"an unknown type in a scene only another scene names", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       plain, plain, "scenes/Nowhere.json: object \"A\": unknown component type \"Nope\"", 1},
      {"a bad reference two scenes away", toDeeper, plain, sprite("#nope"),
       deeperSprite + "no asset \"#nope\" is declared in this scene", 1},
      {"an asset of the wrong kind two scenes away", toDeeper, plain, sprite("audio/click.ogg"),
       deeperSprite + "cannot load Sprite 'audio/click.ogg': art is .svg or .png", 1},
      {"a missing art file two scenes away", toDeeper, plain, sprite("art/nope.svg@10x10"),
       deeperSprite + "missing asset file 'art/nope.svg'; a placeholder stands in", 0},
  };
  const std::string click = slurp(std::string(CARWASH_SOURCE_DIR) + "/assets/audio/click.ogg");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempRoot root("chain");
    root.write("assets/scenes/MainMenu.json", R"({"objects": [{"name": "Go", "components": [{"type": "Button"}, )"
                                              R"({"type": "SceneButton", "scene": "Nowhere"}]}]})");
    root.write("assets/scenes/Loading.json", c.loading);
    if (!c.nowhere.empty()) root.write("assets/scenes/Nowhere.json", c.nowhere);
    root.write("assets/scenes/Deeper.json", c.deeper);
    root.write("assets/audio/click.ogg", click);
    // No scene names it: what is wrong with it is nobody's concern at the start.
    root.write("assets/scenes/Orphan.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}, )"
                                            R"({"type": "SpriteRenderer", "sprite": "art/gone.svg@8x8"}]}]})");
    Result r = carwash("--headless --frames 5 --assets '" + root.path() + "/assets' --prefs '" + root.path() + "'",
                       root.path() + "/err.txt");
    EXPECT_EQ(r.status, c.status);
    const std::string err = slurp(root.path() + "/err.txt");
    EXPECT_EQ(err.find("Orphan"), std::string::npos) << err;
    if (c.status == 0) {
      EXPECT_NE(err.find("ERROR: " + c.said + "\n"), std::string::npos) << err;
      EXPECT_EQ(err.find("carwash: "), std::string::npos) << err;
      continue;
    }
    EXPECT_NE(err.find("ERROR: " + c.said + "\ncarwash: the game's scenes are broken: " + c.said + "\n"), std::string::npos)
        << err;
    // A window checks just after its first frame and shows the error screen; a run of a single
    // frame still ends with the fault and status 1.
    for (const char* frames : {"5", "1"}) {
      SCOPED_TRACE(std::string("window, frames ") + frames);
      Result w = carwash(std::string("--frames ") + frames + " --assets '" + root.path() + "/assets' --prefs '" +
                             root.path() + "'",
                         root.path() + "/werr.txt");
      EXPECT_EQ(w.status, 1);
      const std::string werr = slurp(root.path() + "/werr.txt");
      EXPECT_NE(werr.find("carwash: the game cannot go on: " + c.said + "\n"), std::string::npos) << werr;
    }
  }
}

// Each output of the command line pointed at a device that is full: the run ends with status 1
// and one line naming the file and the reason, and the other outputs are still written.
// CARWASH_START_TIMES says where the start's time went, each of the game's scenes checked on a
// thread beside it; without it a start says nothing of the kind.
TEST_F(Command, StartTimesAreToldOnlyWhenAskedFor) {
  const std::string args = "--headless --frames 1 --prefs '" + tmp.path() + "'";
  Result quiet = carwash(args, tmp.path() + "/quiet.txt");
  ASSERT_EQ(quiet.status, 0);
  EXPECT_EQ(slurp(tmp.path() + "/quiet.txt").find("start:"), std::string::npos);
  Result told = carwash(args, tmp.path() + "/told.txt", "CARWASH_START_TIMES=1 ");
  ASSERT_EQ(told.status, 0);
  const std::string err = slurp(tmp.path() + "/told.txt");
  // In order on the main thread (thread 0), from main to its end, and each scene's check.
  std::size_t at = 0;
  for (const char* mark : {"thread 0  main\n", "thread 0  check started\n", "thread 0  first scene loaded\n",
                           "thread 0  check done\n", "thread 0  main left\n"}) {
    const std::size_t found = err.find(mark, at);
    ASSERT_NE(found, std::string::npos) << mark << " after byte " << at << " in\n" << err;
    at = found;
  }
  EXPECT_NE(err.find("check: told Workshop\n"), std::string::npos) << err;
}

TEST_F(Command, AnOutputThatCannotBeWrittenFailsTheRun) {
  struct Case {
    std::string option;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"--screenshot", "carwash: cannot write the screenshot '/dev/full': No space left on device\n"},
      {"--log", "carwash: cannot write the log '/dev/full': No space left on device\n"},
      {"--record", "carwash: cannot write input file '/dev/full': No space left on device\n"},
      {"--ads-requests", "carwash: cannot write the ad request file '/dev/full': No space left on device\n"},
  };
  // Only the real device: were it a plain file, the outputs would rightly replace it.
  ASSERT_TRUE(std::filesystem::is_character_file("/dev/full")) << "this machine's /dev/full is not the device";
  const std::vector<std::string> others = {"--screenshot", "--record", "--ads-requests"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    // The ad test scene, pressed as its replay presses it, logs and asks for ads at once.
    std::string args = "--headless --scene AdTest --replay '" + std::string(CARWASH_SOURCE_DIR) +
                       "/tests/play/adtest.replay' --frames 120 --prefs '" + tmp.path() + "' " + c.option + " /dev/full";
    for (const std::string& o : others)
      if (o != c.option) args += " " + o + " '" + tmp.path() + "/out" + o + "'";
    for (const std::string& o : others) std::filesystem::remove(tmp.path() + "/out" + o);
    Result r = carwash(args, tmp.path() + "/err.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(slurp(tmp.path() + "/err.txt"), c.message);
    for (const std::string& o : others)
      if (o != c.option) {
        EXPECT_TRUE(std::filesystem::exists(tmp.path() + "/out" + o)) << o << " written all the same";
      }
  }
  // A file-size limit is a failed write like a full disk (not the end of the program by
  // SIGXFSZ), and no cut picture is left.
  const std::string shot = tmp.path() + "/limited.png";
  Result limited = carwash("--headless --scene Demo --frames 5 --prefs '" + tmp.path() + "' --screenshot '" + shot +
                               "'",
                           tmp.path() + "/err-limited.txt", "ulimit -f 8; ");
  EXPECT_EQ(limited.status, 1);
  EXPECT_EQ(slurp(tmp.path() + "/err-limited.txt"), "carwash: cannot write the screenshot '" + shot + "': File too large\n");
  EXPECT_FALSE(std::filesystem::exists(shot));
  EXPECT_FALSE(std::filesystem::exists(shot + ".tmp"));
  // The log cannot be opened at all: refused before the run starts.
  Result r = carwash("--headless --frames 1 --log '" + tmp.path() + "/no/such/log.txt'", tmp.path() + "/err.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(slurp(tmp.path() + "/err.txt"),
            "carwash: cannot write the log '" + tmp.path() + "/no/such/log.txt': No such file or directory\n");
}

// A signal to end (a service manager's SIGTERM, Ctrl-C's SIGINT, a closed terminal's SIGHUP)
// ends a headless run as its quit does: the frame finishes, the recording and the request log
// are written, status 0.
TEST_F(Command, AnEndingSignalEndsTheRunAsItsQuitDoes) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    const std::string rec = tmp.path() + "/rec.txt", ads = tmp.path() + "/ads.txt", log = tmp.path() + "/log.txt";
    for (const std::string& f : {rec, ads, log}) std::filesystem::remove(f);
    const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec '" + kCarwash +
                            "' --headless --frames 100000000 --prefs '" + tmp.path() + "' --record '" + rec +
                            "' --ads-requests '" + ads + "' --log '" + log + "' 2>/dev/null";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Once the game runs (its log has its first lines), the signal.
    for (int i = 0; i < 200 && slurp(log).find("Time Play") == std::string::npos; ++i) usleep(50 * 1000);
    usleep(300 * 1000);
    ASSERT_EQ(kill(pid, sig), 0);
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFEXITED(st)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(st), 0);
    const std::string recorded = slurp(rec);
    EXPECT_EQ(recorded.rfind("# input", 0), 0u) << recorded;
    EXPECT_NE(recorded.find(" quit\n"), std::string::npos) << "the recording ends with the quit";
    EXPECT_TRUE(std::filesystem::exists(ads));
    EXPECT_NE(slurp(log).find(std::string("Ending on ") + strsignal(sig)), std::string::npos);
  }
}

}  // namespace
}  // namespace datatest
