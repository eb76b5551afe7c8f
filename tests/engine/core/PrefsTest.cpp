// Preferences: round trips of any key, atomic writes, damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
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

// Something in the preferences file's place that cannot be read: each gives one line naming the
// real problem, nothing is read (and nothing blocks: a pipe would hold an ordinary open), and
// whatever is there is left untouched by the answers of the run.
TEST_F(PrefsTest, AFileThatCannotBeReadIsReportedAndLeftAsItIs) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string said;
  };
  std::vector<Case> cases = {
      {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }, "is a folder"},
      {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "is not a regular file"},
      {"a symbolic link loop", [](const fs::path& f) { fs::create_symlink(f.filename(), f); },
       "cannot be read: Too many levels of symbolic links"},
  };
  // Root reads whatever the permissions say.
  if (::geteuid() != 0)
    cases.push_back({"a file without read permission",
                     [](const fs::path& f) {
                       std::ofstream(f) << "prefs 1\nConsentSet=1\n";
                       fs::permissions(f, fs::perms::owner_write);
                     },
                     "cannot be read: Permission denied"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / engine::Prefs::kFileName;
    c.make(file);
    const auto before = fs::symlink_status(file).type();
    log.clear();
    engine::Prefs p;
    p.open(dir.string());
    EXPECT_TRUE(p.values().empty());
    EXPECT_EQ(log.lines(engine::LogLevel::Error),
              std::vector<std::string>{"Preferences in " + file.string() + " " + c.said +
                                       "; it is left as it is; this run's answers are kept in memory only"});
    EXPECT_TRUE(p.setInt("ConsentSet", 0));
    EXPECT_EQ(p.getInt("ConsentSet"), 0) << "the answer lives on in memory";
    EXPECT_EQ(fs::symlink_status(file).type(), before) << "left as it was";
    EXPECT_FALSE(fs::exists(dir / (std::string(engine::Prefs::kFileName) + ".tmp")));
    EXPECT_EQ(log.lines(engine::LogLevel::Error).size(), 1u) << "reported once";
    std::error_code ec;  // a link has no permissions of its own to give back
    fs::permissions(file, fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow, ec);
  }
}

TEST_F(PrefsTest, AFolderThatCannotBeMadeIsReportedOnce) {
  fs::create_directories(dir);
  std::ofstream(dir / "plain-file") << "not a folder";
  const fs::path folder = dir / "plain-file" / "prefs";
  engine::Prefs p;
  p.open(folder.string());
  EXPECT_TRUE(p.setInt("ConsentSet", 1));
  EXPECT_TRUE(p.setInt("FirstTimeGamePlay", 1));
  EXPECT_EQ(p.getInt("ConsentSet"), 1);
  EXPECT_EQ(log.lines(engine::LogLevel::Error),
            std::vector<std::string>{"Preferences in " + (folder / engine::Prefs::kFileName).string() +
                                     " cannot be kept: the folder " + folder.string() +
                                     " cannot be made (Not a directory); this run's answers are kept in memory only"});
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

namespace {

// A store that keeps one document in memory, as the browser's storage keeps one item: every
// write is one whole value or nothing; it can refuse writes (a full storage quota).
class OneValueStore : public engine::PrefsStore {
 public:
  struct State {
    bool present = false, refuse = false, unreadable = false;
    std::string value;
    int writes = 0;
  };
  explicit OneValueStore(State& s) : s_(s) {}
  ReadResult read(std::string& text, std::size_t limit, std::string& why) override {
    if (s_.unreadable) {
      why = "cannot be read: storage locked";
      return ReadResult::Unreadable;
    }
    if (!s_.present) return ReadResult::Missing;
    if (s_.value.size() > limit) return ReadResult::Failed;
    text = s_.value;
    return ReadResult::Read;
  }
  bool write(const std::string& text, std::string& why) override {
    if (s_.refuse) {
      why = "quota exceeded";
      return false;
    }
    s_.present = true;
    s_.value = text;
    ++s_.writes;
    return true;
  }
  std::string where() const override { return "test storage"; }

 private:
  State& s_;
};

}  // namespace

TEST_F(PrefsTest, AnyStoreGetsTheWholeDocumentInOneWriteAndABrokenOneIsIgnored) {
  fs::create_directories(dir);  // nothing goes there; the fixture cleans it up
  OneValueStore::State s;
  {
    engine::Prefs p;
    p.open(std::make_unique<OneValueStore>(s));
    EXPECT_TRUE(p.values().empty());
    ASSERT_TRUE(p.setInt("FirstTimeGamePlay", 1));
    ASSERT_TRUE(p.setInt("ConsentSet", 0));
    EXPECT_EQ(s.writes, 2);
    EXPECT_EQ(s.value, engine::Prefs::format({{"ConsentSet", 0}, {"FirstTimeGamePlay", 1}})) << "the whole document";
  }
  engine::Prefs again;
  again.open(std::make_unique<OneValueStore>(s));
  EXPECT_EQ(again.getInt("FirstTimeGamePlay"), 1);
  EXPECT_TRUE(again.hasKey("ConsentSet"));
  EXPECT_TRUE(log.lines(engine::LogLevel::Error).empty());

  // A value cut short, one changed by hand: each reported once, read as empty, and replaced
  // whole by the next write.
  const std::string whole = s.value;
  for (const std::string& broken : {whole.substr(0, whole.size() - 3), std::string("prefs 1\nConsentSet=yes\n"),
                                    std::string("{\"ConsentSet\":1}")}) {
    SCOPED_TRACE(broken);
    s.value = broken;
    log.clear();
    engine::Prefs p;
    p.open(std::make_unique<OneValueStore>(s));
    EXPECT_TRUE(p.values().empty());
    ASSERT_EQ(log.lines(engine::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.lines(engine::LogLevel::Error)[0].find("test storage"), std::string::npos);
    s.unreadable = false;
    ASSERT_TRUE(p.setInt("ConsentSet", 1));
    std::map<std::string, int> v;
    ASSERT_TRUE(engine::Prefs::parse(s.value, v));
    EXPECT_EQ(v, (std::map<std::string, int>{{"ConsentSet", 1}}));
  }

  // One that cannot be read: reported once with its reason, and never written over in that
  // run (the answers live in memory), so a stored answer survives a passing fault.
  {
    const std::string stored = s.value;
    s.unreadable = true;
    const int writes = s.writes;
    log.clear();
    engine::Prefs p;
    p.open(std::make_unique<OneValueStore>(s));
    EXPECT_TRUE(p.values().empty());
    EXPECT_TRUE(p.memoryOnly());
    EXPECT_TRUE(log.contains("Preferences in test storage cannot be read: storage locked; this run's answers are "
                             "kept in memory only"));
    s.unreadable = false;
    EXPECT_TRUE(p.setInt("ConsentSet", 7));
    EXPECT_EQ(p.getInt("ConsentSet"), 7);
    EXPECT_EQ(s.writes, writes);
    EXPECT_EQ(s.value, stored);
    EXPECT_EQ(log.lines(engine::LogLevel::Error).size(), 1u);
  }

  // A full storage: the stored value stays as it was, the new one lives in memory, one error
  // for the run of failures, and the first write that succeeds stores everything.
  log.clear();
  engine::Prefs p;
  p.open(std::make_unique<OneValueStore>(s));
  const std::string before = s.value;
  s.refuse = true;
  EXPECT_FALSE(p.setInt("FirstTimeGamePlay", 1));
  EXPECT_FALSE(p.setInt("Other", 2));
  EXPECT_EQ(s.value, before);
  EXPECT_EQ(p.getInt("FirstTimeGamePlay"), 1);
  EXPECT_EQ(log.lines(engine::LogLevel::Error).size(), 1u);
  s.refuse = false;
  EXPECT_TRUE(p.setInt("Other", 3));
  EXPECT_TRUE(log.contains("Preferences written to test storage again"));
  engine::Prefs reread;
  reread.open(std::make_unique<OneValueStore>(s));
  EXPECT_EQ(reread.values(), (std::map<std::string, int>{{"ConsentSet", 1}, {"FirstTimeGamePlay", 1}, {"Other", 3}}));
}
