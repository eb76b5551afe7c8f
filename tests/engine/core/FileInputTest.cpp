// Files read whole: every byte to the end of a file larger than one piece of the reader, and a
// limit that refuses a larger file without holding it; a look at a file's first bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/FileInput.h"

namespace fs = std::filesystem;

// Checks readWholeFile and readFileStart against real files in a temporary folder: one of 204807
// bytes, an empty one, a missing one and the folder itself. Each table row gives the expected
// result and the exact bytes. The two differ on size: the whole read fails when the file exceeds
// its limit, while the start read simply stops at its count or at the file's end.
TEST(FileInput, ReadsWholeFilesAndRefusesWhatIsOverTheLimit) {
  const fs::path dir = fs::temp_directory_path() / ("carwash_fileinput_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string big(200 * 1024 + 7, '\0');
  // The pattern repeats every 251 bytes, out of step with power-of-two piece sizes, so a piece
  // lost, doubled or misplaced changes the content.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 % 251);
  std::ofstream(dir / "big", std::ios::binary) << big;
  std::ofstream(dir / "empty", std::ios::binary);
  struct Case {
    const char* what;
    std::string file;
    std::size_t limit;
    bool ok, tooLarge;
    std::string bytes;
  };
  // The limit is inclusive: 204807 bytes pass a limit of 204807 and fail at 204806, and an empty
  // file passes a limit of 0.
  const std::vector<Case> cases = {
      {"over several pieces", "big", big.size(), true, false, big},
      {"one byte over the limit", "big", big.size() - 1, false, true, ""},
      {"over the limit within the first piece", "big", 10, false, true, ""},
      {"an empty file", "empty", 0, true, false, ""},
      {"a missing file", "missing", 100, false, false, ""},
      {"a folder (opens, but every read fails)", ".", 100, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out = "left over";
    // Starts as the opposite of the expected value, so a call that leaves it unset fails the test.
    bool tooLarge = !c.tooLarge;
    EXPECT_EQ(engine::readWholeFile((dir / c.file).string(), out, c.limit, tooLarge), c.ok);
    EXPECT_EQ(tooLarge, c.tooLarge);
    EXPECT_EQ(out, c.bytes);
  }
  std::string out;
  EXPECT_TRUE(engine::readWholeFile((dir / "big").string(), out));
  EXPECT_EQ(out, big);

  struct Start {
    const char* what;
    std::string file;
    std::size_t count;
    bool ok;
    std::string bytes;
  };
  // Asking for more than the file holds is no failure: 204857 bytes requested return the 204807
  // there are.
  const std::vector<Start> starts = {
      {"the first bytes", "big", 12, true, big.substr(0, 12)},
      {"more than one piece", "big", 100 * 1024, true, big.substr(0, 100 * 1024)},
      {"all of a shorter file", "big", big.size() + 50, true, big},
      {"none", "big", 0, true, ""},
      {"an empty file", "empty", 4, true, ""},
      {"a missing file", "missing", 4, false, ""},
      {"a folder", ".", 4, false, ""},
  };
  for (const Start& c : starts) {
    SCOPED_TRACE(c.what);
    std::string head = "left over";
    EXPECT_EQ(engine::readFileStart((dir / c.file).string(), head, c.count), c.ok);
    EXPECT_EQ(head, c.bytes);
  }
  fs::remove_all(dir);
}
