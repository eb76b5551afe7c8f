// Preferences under hard faults: a process killed at random moments while it writes, and a full
// disk (a file size limit, which fails writes exactly as ENOSPC-like errors do: EFBIG). What is
// stored is always a whole file, old or new, never a torn one, and nothing set is lost.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFillers = 200;  // makes the file span several disk blocks, so a torn write shows

std::string filler(int i) { return "filler " + std::to_string(i); }

class PrefsCrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setStderr(false);
    // Memory-backed where there is one: a kill tests the order of write and rename, which does
    // not need a disk, and the disk's sync stalls would make the loop slow and its moments few.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                              ? fs::path("/dev/shm")
                              : fs::temp_directory_path();
    dir = base / ("carwash-prefs-crash-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    engine::Prefs p;
    p.open(dir.string());
    for (int i = 0; i < kFillers; ++i) ASSERT_TRUE(p.setInt(filler(i), 1000 + i));
    ASSERT_TRUE(p.setInt("a", 0));
    ASSERT_TRUE(p.setInt("b", 0));
    ASSERT_TRUE(p.setInt("c", 0));
    // How long one write takes here, so that the kills are spread over the first few writes.
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(p.setInt("c", 0));
    writeUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / 20;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string storedText() {
    std::ifstream in(dir / engine::Prefs::kFileName, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The stored file, read strictly: false (with why) unless it is whole and consistent. The
  // writer sets a, b, c to n in turn, so the only states are (n,n,n), (n+1,n,n), (n+1,n+1,n).
  bool readStored(int& counter, std::string& why) {
    const std::string text = storedText();
    std::map<std::string, int> v;
    if (!engine::Prefs::parse(text, v)) {
      why = "torn or damaged file: " + text.substr(0, 200);
      return false;
    }
    for (int i = 0; i < kFillers; ++i)
      if (!v.count(filler(i)) || v[filler(i)] != 1000 + i) {
        why = "lost " + filler(i);
        return false;
      }
    if (!v.count("a") || !v.count("b") || !v.count("c")) {
      why = "lost a counter";
      return false;
    }
    const int a = v["a"], b = v["b"], c = v["c"];
    if (!(a >= b && b >= c && a - c <= 1)) {
      why = "counters out of step: " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c);
      return false;
    }
    for (auto& [k, value] : v)
      if (k.rfind("big ", 0) == 0) {
        why = "a write that could not fit is stored: " + k;
        return false;
      }
    counter = a;
    return true;
  }

  // Forks a writer that counts up from what is stored until it is killed. With `fsizeLimit`
  // the writer cannot grow the file past that many bytes, and every other write tries to.
  // The writer reports on `ready` once it is about to write, so that the kill's delay counts
  // from its first write rather than from a fork whose cost varies with the machine's load.
  pid_t startWriter(rlim_t fsizeLimit) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    pid_t pid = ::fork();
    if (pid != 0) {
      ::close(ready[1]);
      char byte = 0;
      if (pid > 0 && ::read(ready[0], &byte, 1) != 1) pid = -1;
      ::close(ready[0]);
      return pid;
    }
    ::close(ready[0]);
    if (fsizeLimit) {
      std::signal(SIGXFSZ, SIG_IGN);  // the failed write returns EFBIG instead of killing
      rlimit r{fsizeLimit, fsizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &r);
    }
    engine::Prefs p;
    p.open(dir.string());
    if (::write(ready[1], "w", 1) != 1) ::_exit(2);
    // From the last whole step (c is written last), so the states above are the only ones.
    for (int n = p.getInt("c") + 1;; ++n) {
      p.setInt("a", n);
      p.setInt("b", n);
      p.setInt("c", n);
      if (fsizeLimit) {
        p.setInt("big " + std::string(64, 'x') + std::to_string(n), n);  // never fits
        p.deleteKey("big " + std::string(64, 'x') + std::to_string(n));
      }
    }
  }

  // Kills `rounds` writers, each after a random delay, and checks the file after every kill.
  void killLoop(int rounds, rlim_t fsizeLimit) {
    const auto start = std::chrono::steady_clock::now();
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delayUs(0, static_cast<int>(writeUs * 12) + 1);
    int counter = 0, advanced = 0;
    std::string why, last = storedText();
    ASSERT_TRUE(readStored(counter, why)) << why;
    for (int round = 0; round < rounds; ++round) {
      pid_t pid = startWriter(fsizeLimit);
      ASSERT_GT(pid, 0);
      ::usleep(static_cast<useconds_t>(delayUs(rng)));
      ::kill(pid, SIGKILL);
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;
      int now = 0;
      ASSERT_TRUE(readStored(now, why)) << "round " << round << ": " << why;
      ASSERT_GE(now, counter) << "round " << round << ": a stored value went back";
      const std::string text = storedText();
      advanced += text != last;
      last = text;
      counter = now;
    }
    // The kills land among the writes: many find the file changed since the last one (how many
    // depends on the disk's speed; a stalled disk makes fewer).
    EXPECT_GT(advanced, rounds / 10);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << rounds << " kills in " << seconds << " s (a write takes " << writeUs << " us), " << advanced << " found the file changed, every one whole\n";
  }

  fs::path dir;
  double writeUs = 0;
  engine::MemoryLog log;
};

TEST_F(PrefsCrashTest, AWriterKilledAtRandomMomentsLeavesTheOldOrTheNewFile) { killLoop(1000, 0); }

TEST_F(PrefsCrashTest, AWriterKilledAtRandomMomentsOnAFullDiskLeavesTheOldOrTheNewFile) {
  const auto size = fs::file_size(dir / engine::Prefs::kFileName);
  // Room for the counters to grow by a few digits, not for a new key.
  killLoop(1000, static_cast<rlim_t>(size + 24));
}

// A full disk in this process: every write fails with one error in the log, the values stay in
// memory, the stored file stays whole, and the first write after space returns stores them all.
TEST_F(PrefsCrashTest, AFullDiskIsReportedOnceAndLosesNothing) {
  engine::Prefs p;
  p.open(dir.string());
  const auto before = fs::file_size(dir / engine::Prefs::kFileName);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit full{static_cast<rlim_t>(before), old.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
  int failed = 0;
  for (int i = 0; i < 50; ++i) failed += !p.setInt("while full " + std::to_string(i), i);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(failed, 50);
  const auto errors = log.lines(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u) << "one report for the whole episode";
  EXPECT_NE(errors[0].find("Could not write preferences to "), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("File too large"), std::string::npos) << errors[0];
  EXPECT_EQ(p.getInt("while full 49"), 49) << "kept in memory";
  int counter = 0;
  std::string why;
  EXPECT_TRUE(readStored(counter, why)) << why;
  EXPECT_FALSE(fs::exists(dir / (std::string(engine::Prefs::kFileName) + ".tmp"))) << "no half-written temp file";

  ASSERT_TRUE(p.setInt("after", 1));
  EXPECT_TRUE(log.contains("Preferences written to " + (dir / engine::Prefs::kFileName).string() + " again"));
  engine::Prefs reread;
  reread.open(dir.string());
  for (int i = 0; i < 50; ++i) EXPECT_EQ(reread.getInt("while full " + std::to_string(i), -1), i);
  EXPECT_EQ(reread.getInt("after"), 1);
  EXPECT_EQ(log.lines(engine::LogLevel::Error).size(), 1u);
}

}  // namespace
