// Files the program writes (photos, screenshots, recordings, request logs, preferences, the
// log): every write, the flush to disk and the close are checked, and a failure comes back with
// the system's reason, so nothing is reported saved that is not on disk.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// The system's write call, as the writers below use it; a test puts a failing one in its place.
using WriteCall = long (*)(int fd, const void* data, std::size_t size);

/// Makes `bytes` the whole content of `path`. A regular file (or a new one) is written to a
/// temporary name beside it (`path` + ".tmp") and renamed over it once whole and on disk, so `path` is afterwards
/// either the whole new content or what it was before (absent, for a new file). A path that is
/// a device or a pipe (/dev/stdout, /dev/full) is written in place. False with `why` set to
/// the reason ("No space left on device").
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& why, WriteCall write = nullptr);

/// A file written as the run goes (the log). Each write is checked; the first failure is kept
/// (and later writes are not tried) so that the end of the run can say what went wrong.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  /// Creates or empties `path`; false with the reason in `why`.
  bool open(const std::string& path, std::string& why, WriteCall write = nullptr);
  /// Appends `text`, all of it, or records the failure.
  bool write(const std::string& text);
  /// Flushes to disk and closes; false if this or any write before failed.
  bool close();
  bool isOpen() const { return fd_ >= 0; }
  bool failed() const { return !failure_.empty(); }
  /// The system's reason of the first failure ("" while none).
  const std::string& failure() const { return failure_; }
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
  std::string failure_;
  WriteCall write_ = nullptr;
};

}  // namespace engine
