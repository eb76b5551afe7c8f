// Preferences: round trips of any key, atomic writes, damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setStderr(false);
    dir = fs::temp_directory_path() / ("carwash-prefs-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override {
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  fs::path dir;
  engine::MemoryLog log;
};

TEST_F(PrefsTest, KeysOfAnyContentRoundTrip) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"ConsentSet", 1}, {"FirstTimeGamePlay", 0}, {"with space", -5}, {"a=b", 7}, {"new\nline", 2147483647},
      {"%25", -2147483647 - 1}, {"", 3}, {"ünïcödé", 9}, {"tab\there", 4}};
  {
    engine::Prefs p;
    p.open(dir.string());
    for (auto& [k, v] : cases) ASSERT_TRUE(p.setInt(k, v));
  }
  engine::Prefs q;
  q.open(dir.string());
  for (auto& [k, v] : cases) {
    EXPECT_TRUE(q.hasKey(k)) << k;
    EXPECT_EQ(q.getInt(k), v) << k;
  }
  EXPECT_EQ(q.getInt("absent"), 0);
  EXPECT_EQ(q.getInt("absent", 12), 12);
  EXPECT_TRUE(log.lines(engine::LogLevel::Error).empty());
}

TEST_F(PrefsTest, DamagedFileIsReportedOnceReadAsEmptyAndReplacedByTheNextWrite) {
  fs::create_directories(dir);
  const std::vector<std::string> damaged = {"garbage", "prefs 1\nkey-without-value\n",
                                            "prefs 1\nk=12x\n", "prefs 1\nk=99999999999\n",
                                            "prefs 1\nbad%zz=1\n", std::string("\0\1\2", 3),
                                            // zero-filled blocks of a torn file once read as 5
                                            std::string("prefs 1\nk=5\0\0\0\0\n", 16),
                                            // whole lines, but more than a preferences file holds
                                            [] {
                                              std::string big = "prefs 1\n";
                                              while (big.size() <= engine::Prefs::kMaxFileBytes) big += "k=1\n";
                                              return big;
                                            }()};
  for (const std::string& text : damaged) {
    std::ofstream(dir / engine::Prefs::kFileName, std::ios::binary) << text;
    log.clear();
    engine::Prefs p;
    p.open(dir.string());
    EXPECT_TRUE(p.values().empty());
    EXPECT_EQ(log.lines(engine::LogLevel::Error).size(), 1u) << text.substr(0, 40);
    ASSERT_TRUE(p.setInt("ConsentSet", 1));
    engine::Prefs again;
    again.open(dir.string());
    EXPECT_EQ(again.values().size(), 1u);
    EXPECT_EQ(again.getInt("ConsentSet"), 1);
  }
}

TEST_F(PrefsTest, FailedWriteKeepsTheStoredFileAndTheValueInMemory) {
  if (::geteuid() == 0) {
    // Root ignores directory permissions; make the target unwritable another way: a directory
    // where the temp file would go.
    engine::Prefs p;
    p.open(dir.string());
    ASSERT_TRUE(p.setInt("kept", 1));
    fs::create_directories(dir / (std::string(engine::Prefs::kFileName) + ".tmp"));
    EXPECT_FALSE(p.setInt("kept", 2));
    EXPECT_EQ(p.getInt("kept"), 2);
    EXPECT_FALSE(log.lines(engine::LogLevel::Error).empty());
    engine::Prefs reread;
    reread.open(dir.string());
    EXPECT_EQ(reread.getInt("kept"), 1) << "the old file is intact";
    return;
  }
  engine::Prefs p;
  p.open(dir.string());
  ASSERT_TRUE(p.setInt("kept", 1));
  fs::permissions(dir, fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_FALSE(p.setInt("kept", 2));
  EXPECT_EQ(p.getInt("kept"), 2);
  fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add);
  engine::Prefs reread;
  reread.open(dir.string());
  EXPECT_EQ(reread.getInt("kept"), 1);
}

}  // namespace
