/*
 * Moves timed input events between memory and script files, and collects them from a running
 * world. Reading tests the file's type and size before loading and parsing its text. The recorder
 * counts frames through a hook and stamps each event that comes through Input's tap with the
 * current count; its list can go straight to writeInputFile.
 */
#include "engine/data/InputFile.h"

#include <filesystem>

#include "engine/core/FileInput.h"
#include "engine/core/FileOutput.h"
#include "engine/input/Input.h"

namespace engine {

bool readInputFile(const std::string& path, std::vector<TimedInputEvent>& out, std::string& error) {
  std::string text;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "cannot read input file '" + path + "'";
    return false;
  }
  // ec is tested after the call that sets it; if the size is unknown, the read below decides.
  if (std::filesystem::file_size(path, ec) > kMaxInputFileBytes && !ec) {
    error = "input file '" + path + "' is larger than " + std::to_string(kMaxInputFileBytes >> 20) + " MiB";
    return false;
  }
  if (!readWholeFile(path, text)) {
    error = "cannot read input file '" + path + "'";
    return false;
  }
  std::string why;
  if (!parseInputScript(text, out, why)) {
    error = path + ": " + why;
    return false;
  }
  return true;
}

bool writeInputFile(const std::string& path, const std::vector<TimedInputEvent>& events, std::string& error) {
  std::string why;
  if (!writeWholeFile(path, "# input: <frame> <event> [finger] [x y], window pixels from the top-left\n" +
                                formatInputScript(events),
                      why)) {
    error = "cannot write input file '" + path + "': " + why;
    return false;
  }
  return true;
}

InputRecorder::InputRecorder(World& world) : world_(world) {
  // Runs before the platform pumps its events (order -1000), so frame_ is this frame's number.
  hook_ = world_.addHook(FrameSlot::InputRecord, [this] { ++frame_; });
  // An event that comes before the first frame, while frame_ is still -1, counts as frame 0.
  world_.service<Input>().tap = [this](const InputEvent& e) { events_.push_back({frame_ < 0 ? 0 : frame_, e}); };
}

InputRecorder::~InputRecorder() {
  // The tap holds a pointer to this recorder, so it must not outlive it; the world must still
  // exist here.
  world_.service<Input>().tap = nullptr;
}

}  // namespace engine
