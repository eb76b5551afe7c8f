// A session's input replayed from a file and recorded again gives the same file.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "engine/data/InputFile.h"
#include "engine/input/Input.h"

namespace datatest {
namespace {

// Sends one script through file, platform, recorder and file again, then compares the ends as
// formatted text.
TEST(InputFile, ReplayAndRecordRoundTrip) {
  TempRoot dir("input");
  dir.write("in.txt",
            "# a tap, a drag with two fingers, the back key\n"
            "0 mouse-down 10 20\n"
            "0 mouse-move 11 21   # same frame keeps its order\n"
            "2 mouse-up 12.5 22.25\n"
            "3 touch-down 0 100 200\n"
            "3 touch-down 1 300 400\n"
            "5 touch-move 1 310 390\n"
            "6 touch-up 0 100 200\n"
            "6 touch-up 1 310 390\n"
            "8 back\n");
  std::vector<engine::TimedInputEvent> script;
  std::string error;
  ASSERT_TRUE(engine::readInputFile(dir.path() + "/in.txt", script, error)) << error;
  // Ten lines were written, but the first is only a comment, which leaves nine events.
  ASSERT_EQ(script.size(), 9u);

  testkit::TestWorld tw;
  // The recorder must exist before the first step, or it would miss the events of frame 0.
  engine::InputRecorder recorder(tw.world());
  tw.platform().schedule(script);
  bool sawBack = false;
  // The last event is at frame 8, so twelve steps deliver the whole script with some to spare.
  for (int i = 0; i < 12; ++i) {
    tw.step();
    // The flag is sampled after each step and latched, so a press seen in a single frame is not
    // lost.
    sawBack = sawBack || tw.input().backPressed();
  }
  EXPECT_TRUE(sawBack) << "the replayed events reached the game";
  ASSERT_TRUE(engine::writeInputFile(dir.path() + "/out.txt", recorder.events(), error)) << error;

  std::vector<engine::TimedInputEvent> again;
  ASSERT_TRUE(engine::readInputFile(dir.path() + "/out.txt", again, error)) << error;
  EXPECT_EQ(engine::formatInputScript(again), engine::formatInputScript(script));
  EXPECT_EQ(engine::formatInputScript(recorder.events()), engine::formatInputScript(tw.platform().delivered()));
}

TEST(InputFile, ErrorsNameTheFileAndLine) {
  TempRoot dir("input-bad");
  dir.write("bad.txt", "0 mouse-down 1 2\n1 jump 3 4\n");
  std::vector<engine::TimedInputEvent> out;
  std::string error;
  EXPECT_FALSE(engine::readInputFile(dir.path() + "/bad.txt", out, error));
  EXPECT_EQ(error.rfind(dir.path() + "/bad.txt: line 2: ", 0), 0u) << error;
  // The same string is passed again, so the exact comparison below also shows that the earlier
  // message was replaced.
  EXPECT_FALSE(engine::readInputFile(dir.path() + "/none.txt", out, error));
  EXPECT_EQ(error, "cannot read input file '" + dir.path() + "/none.txt'");
}

}  // namespace
}  // namespace datatest
