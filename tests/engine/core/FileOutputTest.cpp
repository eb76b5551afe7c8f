// Files the program writes: a whole file is the new content or what was there before, never a
// part, and a failure comes back with the system's reason; a file written as it goes keeps its
// first failure for the end of the run.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/core/FileOutput.h"

namespace fs = std::filesystem;

namespace {

// Checks writeWholeFile and OutputFile by swapping the system's write for functions that fail on
// purpose, and by writing to /dev/full and /dev/null. For whole files it compares the target
// before and after a failure and looks for leftover temporary files. For files written piece by
// piece it checks that a failed write is still reported by close() and failure().
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writers that fail the way devices do: full at once, full after the first kilobyte, a write
// that takes nothing, a file too large for the process's limit.
long fullAtOnce(int, const void*, std::size_t) {
  errno = ENOSPC;
  return -1;
}
long fullAfterAKilobyte(int fd, const void* p, std::size_t n) {
  // The count has to survive between calls, because a write function receives only the descriptor,
  // the bytes and their number.
  static thread_local long written = 0;
  // Offset 0 means a new file has begun. Without this reset, the next file would start with the
  // kilobyte already used up and fail at its first write.
  if (::lseek(fd, 0, SEEK_CUR) == 0) written = 0;
  if (written >= 1024) {
    errno = ENOSPC;
    return -1;
  }
  // A short write: of 65536 bytes asked, 1024 are taken and reported, and the next call fails. The
  // writer must carry on after a partial count to meet the error.
  const long take = static_cast<long>(std::min<std::size_t>(n, 1024 - static_cast<std::size_t>(written)));
  const long done = static_cast<long>(::write(fd, p, static_cast<std::size_t>(take)));
  written += done;
  return done;
}
// Sets no errno, so the "No space left on device" expected for this case has to come from the
// writer itself.
long takesNothing(int, const void*, std::size_t) { return 0; }
long tooLarge(int, const void*, std::size_t) {
  errno = EFBIG;
  return -1;
}

class FileOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs and tests that overlap out of each other's
    // folder.
    dir = fs::temp_directory_path() / ("carwash-out-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(FileOutputTest, AFailedWholeWriteLeavesTheOldFileOrNone) {
  const std::string content(64 * 1024, 'p');
  struct Case {
    const char* what;
    engine::WriteCall write;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"full at once", fullAtOnce, "No space left on device"},
      {"full after a kilobyte", fullAfterAKilobyte, "No space left on device"},
      {"a write that takes nothing", takesNothing, "No space left on device"},
      {"past the size limit", tooLarge, "File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both starting states matter: an existing file must keep its old content, and a missing one
    // must stay missing.
    for (bool existed : {false, true}) {
      const fs::path file = dir / "out.png";
      fs::remove(file);
      if (existed) std::ofstream(file) << "the old picture";
      std::string why;
      EXPECT_FALSE(engine::writeWholeFile(file.string(), content, why, c.write));
      EXPECT_EQ(why, c.reason);
      if (existed)
        EXPECT_EQ(slurp(file), "the old picture");
      else
        EXPECT_FALSE(fs::exists(file)) << "no cut file";
      EXPECT_FALSE(fs::exists(dir / "out.png.tmp")) << "the temporary file is removed";
    }
  }
}

TEST_F(FileOutputTest, AWholeWriteReplacesTheFileAndWritesDevicesInPlace) {
  const fs::path file = dir / "out.txt";
  std::string why;
  std::ofstream(file) << "old";
  ASSERT_TRUE(engine::writeWholeFile(file.string(), "new content", why)) << why;
  EXPECT_EQ(slurp(file), "new content");
  // One entry means that out.txt is alone and no temporary file stayed beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  // A device is written as it is, not replaced: /dev/full says it is full.
  ASSERT_TRUE(fs::is_character_file("/dev/full")) << "this machine's /dev/full is not the device";
  EXPECT_FALSE(engine::writeWholeFile("/dev/full", "x", why));
  EXPECT_EQ(why, "No space left on device");
  // Renaming a temporary file over the path would have turned the device into an ordinary file.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_TRUE(engine::writeWholeFile("/dev/null", "x", why)) << why;
  EXPECT_FALSE(engine::writeWholeFile(dir.string(), "x", why));
  EXPECT_EQ(why, "is a folder");
  // Missing parent folders are not created; the write fails with the system's reason.
  EXPECT_FALSE(engine::writeWholeFile((dir / "no" / "such" / "f").string(), "x", why));
  EXPECT_EQ(why, "No such file or directory");
}

TEST_F(FileOutputTest, AFileWrittenAsItGoesKeepsItsFirstFailure) {
  engine::OutputFile out;
  std::string why;
  ASSERT_TRUE(fs::is_character_file("/dev/full")) << "this machine's /dev/full is not the device";
  // Opening /dev/full succeeds; the error comes only with the first write.
  ASSERT_TRUE(out.open("/dev/full", why)) << why;
  EXPECT_FALSE(out.write("INFO: a line\n"));
  EXPECT_EQ(out.failure(), "No space left on device");
  EXPECT_FALSE(out.close());

  engine::OutputFile log;
  ASSERT_TRUE(log.open((dir / "log.txt").string(), why, fullAfterAKilobyte));
  bool allWritten = true;
  // The write stands left of && so that it still runs after a failure. Lines are 41 bytes: 24 of
  // them make 984, and the 25th crosses the 1024 limit.
  for (int i = 0; i < 100; ++i) allWritten = log.write(std::string(40, 'x') + "\n") && allWritten;
  EXPECT_FALSE(allWritten);
  EXPECT_FALSE(log.close());
  EXPECT_EQ(log.failure(), "No space left on device");

  engine::OutputFile fine;
  ASSERT_TRUE(fine.open((dir / "fine.txt").string(), why));
  EXPECT_TRUE(fine.write("a\n") && fine.write("b\n"));
  EXPECT_TRUE(fine.close());
  EXPECT_EQ(slurp(dir / "fine.txt"), "a\nb\n");
  // A closed OutputFile can be asked to open again, and a failed open gives its reason through
  // why.
  EXPECT_FALSE(fine.open((dir / "no" / "log.txt").string(), why));
  EXPECT_EQ(why, "No such file or directory");
}

}  // namespace
