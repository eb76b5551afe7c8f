// Input files on disk (--replay and --record) and the recorder that captures a session's input
// with the frame each event arrived in. The text format is that of engine/input/InputScript.h.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputScript.h"

namespace engine {

/// Largest input file read: about two million events, hours of play.
constexpr std::size_t kMaxInputFileBytes = std::size_t{64} << 20;

/// Reads and parses an input file; false with "FILE: line N: what" (or "cannot read FILE").
bool readInputFile(const std::string& path, std::vector<TimedInputEvent>& out, std::string& error);
/// Writes an input file through a temporary file and a rename (writeWholeFile), so a crash or a
/// full disk leaves either the old file or the whole new one; false with the system's reason.
bool writeInputFile(const std::string& path, const std::vector<TimedInputEvent>& events, std::string& error);

/// Captures every event that reaches the world's Input, numbered by frame from 0 (the first
/// frame run after the recorder is made), which is what replaying the file needs.
class InputRecorder {
 public:
  explicit InputRecorder(World& world);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;
  const std::vector<TimedInputEvent>& events() const { return events_; }

 private:
  World& world_;
  Registration hook_;
  long frame_ = -1;
  std::vector<TimedInputEvent> events_;
};

}  // namespace engine
