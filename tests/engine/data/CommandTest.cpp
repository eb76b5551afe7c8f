// The carwash command's data side, run as a program: the shipped scenes pass --check, the
// committed component reference is what --components prints, the demo scene file renders, and
// a replayed session recorded again gives the same file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DataFixture.h"
#include "engine/data/SceneLibrary.h"

namespace datatest {
namespace {

const std::string kCarwash = std::string(CARWASH_BINARY_DIR) + "/app/carwash";

struct Result {
  int status = -1;
  std::string out;
};

// Runs carwash with arguments (quoted by the caller), stdout captured, stderr to `errFile`.
Result carwash(const std::string& args, const std::string& errFile = "/dev/null") {
  Result r;
  std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + kCarwash + "' " + args + " 2>'" + errFile + "'";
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
  engine::readTextFile(path, s);
  return s;
}

class Command : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kCarwash)) FAIL() << "build the carwash program first: " << kCarwash;
  }
  TempRoot tmp{"cmd"};
};

TEST_F(Command, ShippedScenesPassTheCheck) {
  Result r = carwash("--check", tmp.path() + "/err.txt");
  EXPECT_EQ(r.status, 0) << slurp(tmp.path() + "/err.txt");
  EXPECT_NE(r.out.find(" 0 errors"), std::string::npos) << r.out;
}

TEST_F(Command, CheckFailsOnABrokenScene) {
  tmp.write("assets/scenes/Broken.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  Result r = carwash("--check --assets '" + tmp.path() + "/assets'", tmp.path() + "/err.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(slurp(tmp.path() + "/err.txt"), "scenes/Broken.json: object \"A\": unknown component type \"Nope\"\n");
  EXPECT_EQ(r.out, "carwash: 1 scene checked, 1 error\n");
}

TEST_F(Command, CommittedComponentReferenceMatchesTheProgram) {
  Result r = carwash("--components");
  ASSERT_EQ(r.status, 0);
  std::istringstream committed(slurp(std::string(CARWASH_SOURCE_DIR) + "/docs/components.md")), printed(r.out);
  std::string a, b;
  int line = 0;
  bool ca = true, cb = true;
  while (ca || cb) {
    ca = static_cast<bool>(std::getline(committed, a));
    cb = static_cast<bool>(std::getline(printed, b));
    ++line;
    if (ca != cb || a != b) {
      ADD_FAILURE() << "docs/components.md is out of date at line " << line << ": has '" << (ca ? a : "<end>")
                    << "', the program prints '" << (cb ? b : "<end>")
                    << "'. Regenerate it: carwash --components > docs/components.md";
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
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

TEST_F(Command, ReplayedSessionRecordsTheSameInput) {
  const std::string script =
      "0 mouse-down 640 360\n2 mouse-move 650 370\n3 mouse-up 650 370\n5 touch-down 1 100 100\n6 touch-up 1 100 100\n"
      "7 back\n";
  tmp.write("in.txt", "# a short session\n" + script);
  Result r = carwash("--headless --scene Demo --frames 10 --prefs '" + tmp.path() + "' --replay '" + tmp.path() +
                      "/in.txt' --record '" + tmp.path() + "/out.txt'",
                  tmp.path() + "/err.txt");
  ASSERT_EQ(r.status, 0) << slurp(tmp.path() + "/err.txt");
  std::string recorded = slurp(tmp.path() + "/out.txt");
  ASSERT_FALSE(recorded.empty());
  EXPECT_EQ(recorded.substr(recorded.find('\n') + 1), script) << recorded;
}

TEST_F(Command, BadDataEndsWithOneLineAndStatusOne) {
  struct Case {
    std::string args;
    std::string message;
  };
  tmp.write("bad.txt", "0 jump\n");
  const std::vector<Case> cases = {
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

}  // namespace
}  // namespace datatest
