// Scene names and asset paths cannot open anything outside the assets root.
#include <gtest/gtest.h>

#include <filesystem>

#include "DataFixture.h"
#include "engine/data/SafePath.h"
#include "engine/data/SceneLibrary.h"

namespace datatest {
namespace {

namespace fs = std::filesystem;

// Runs a table of paths against a root that holds both harmless and escaping links, checking the
// result and the exact error text of each.
TEST(SafePath, OnlyPathsInsideTheRootResolve) {
  TempRoot root("safe");
  TempRoot outside("outside");
  root.write("art/a.png", "x");
  outside.write("secret.txt", "s");
  // Three kinds of link: a folder link that leaves the root, a folder link that stays inside it,
  // and a file link inside a real folder that points out. The last one is caught only if the final
  // component is resolved too, not just its folders.
  fs::create_directory_symlink(outside.path(), fs::path(root.path()) / "escape");
  fs::create_directory_symlink(fs::path(root.path()) / "art", fs::path(root.path()) / "alias");
  fs::create_symlink(fs::path(outside.path()) / "secret.txt", fs::path(root.path()) / "art" / "out.png");

  struct Case {
    const char* path;
    bool ok;
    const char* error;
  };
  // In "art/../../secret.txt" the first ".." returns to the root and the second goes above it, so
  // a check of the leading component alone would miss it.
  const Case cases[] = {
      {"art/a.png", true, ""},
      {"alias/a.png", true, ""},  // a link that stays inside is fine
      {"art/missing.png", true, ""},  // existence is checked by the caller
      {"../secret.txt", false, "path leaves the assets root ('..')"},
      {"art/../../secret.txt", false, "path leaves the assets root ('..')"},
      {"/etc/passwd", false, "absolute paths are not allowed; write the path under the assets root"},
      {"escape/secret.txt", false, "path leaves the assets root (through a link)"},
      {"art/out.png", false, "path leaves the assets root (through a link)"},  // the file itself a link
      {"art\\a.png", false, "path contains a backslash or a control character"},
      {"art//a.png", false, "path has an empty or '.' component"},
      {"./art/a.png", false, "path has an empty or '.' component"},
      {"", false, "empty path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Fresh strings for each case, so a message from one refused path cannot show up in the next
    // case's comparison.
    std::string out, error;
    EXPECT_EQ(engine::resolveUnderRoot(root.path(), c.path, out, error), c.ok);
    EXPECT_EQ(error, c.error);
    if (c.ok) {
      // The prefix is the canonical root because the temp folder may itself be reached through a
      // link, and the plain path would then not match.
      EXPECT_EQ(out.rfind(fs::canonical(root.path()).string(), 0), 0u) << out;
    }
  }
}

// The root's real path is worked out once; a root that is gone later is still said to be gone,
// and found again once it is back.
TEST(SafePath, ARootThatGoesIsSaidToBeGone) {
  TempRoot root("gone");
  root.write("art/a.png", "x");
  std::string out, error;
  ASSERT_TRUE(engine::resolveUnderRoot(root.path(), "art/a.png", out, error)) << error;
  // The first resolve has already succeeded here, so a remembered root path must not hide that the
  // folder is gone.
  fs::remove_all(root.path());
  EXPECT_FALSE(engine::resolveUnderRoot(root.path(), "art/a.png", out, error));
  EXPECT_EQ(error, "assets root '" + root.path() + "' does not exist");
  root.write("art/a.png", "x");
  // Drops the message of the failed call, so that a failure below prints only its own.
  error.clear();
  EXPECT_TRUE(engine::resolveUnderRoot(root.path(), "art/a.png", out, error)) << error;
  EXPECT_EQ(out, fs::canonical(root.path()).string() + "/art/a.png");
}

TEST(SafePath, SceneNamesMapToFilesInTheScenesFolder) {
  TempRoot root("names");
  root.write("scenes/Main Menu.json", "{\"objects\": []}");
  root.write("scenes/MainMenu.json", "{\"objects\": []}");
  root.write("secret.json", "{\"objects\": []}");
  testkit::TestWorld tw;
  auto& lib = tw.world().service<engine::SceneLibrary>();
  lib.install(root.path());
  EXPECT_TRUE(lib.exists("Main Menu"));
  EXPECT_TRUE(lib.exists("MainMenu"));
  // The file secret.json does exist one level above the scenes folder, so the refusal comes from
  // the name and not from a missing file.
  EXPECT_FALSE(lib.exists("../secret"));
  // A well-formed name without a file is simply absent.
  EXPECT_FALSE(lib.exists("Loading"));
  // The order is part of the check: a space sorts before 'M', so "Main Menu" precedes "MainMenu".
  EXPECT_EQ(lib.names(), (std::vector<std::string>{"Main Menu", "MainMenu"}));
  std::string error;
  EXPECT_EQ(lib.fileOf("../secret", error), "");
  EXPECT_EQ(error, "scene name '../secret' contains '/', '\\' or a control character");
  EXPECT_TRUE(tw.world().loadSceneNow("Main Menu"));
  EXPECT_EQ(tw.world().activeSceneName(), "Main Menu");
}

// One good scene, one with a missing asset and one with malformed JSON: a failure in one must not
// stop the check of the others.
TEST(SafePath, CheckReportsEveryBrokenSceneOfARoot) {
  TempRoot root("check");
  root.write("notes/a.txt", "alpha");
  root.write("scenes/Good.json", R"({"objects": [{"name": "A", "components": [{"type": "Linker", "note": "notes/a.txt"}]}]})");
  root.write("scenes/Bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Linker", "note": "notes/b.txt"}]}]})");
  root.write("scenes/Worse.json", "{");
  int checked = 0;
  auto errors = engine::checkScenes(root.path(), checked);
  // Scenes that fail count as checked too.
  EXPECT_EQ(checked, 3);
  // Good adds no entry. The lone "{" fills column 1, so the parser meets the end of input at
  // column 2.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "scenes/Bad.json: object \"A\", component Linker, field \"note\": missing asset file 'notes/b.txt'",
                        "scenes/Worse.json: line 1, column 2: malformed JSON: syntax error while parsing object key - "
                        "unexpected end of input; expected string literal"}));
}

}  // namespace
}  // namespace datatest
