#include "engine/core/FileOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

long systemWrite(int fd, const void* data, std::size_t size) { return static_cast<long>(::write(fd, data, size)); }

// All of `bytes`, retrying short writes and interruptions; false with errno set.
bool writeAll(int fd, const char* p, std::size_t left, WriteCall write) {
  while (left > 0) {
    long n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;  // a write that takes nothing and says nothing: the device is full
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Flushed to the device: devices and pipes have nothing to flush and say so (EINVAL).
bool flushToDisk(int fd) { return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS; }

std::string reason() { return std::strerror(errno); }

}  // namespace

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& why, WriteCall write) {
  if (!write) write = systemWrite;
  struct stat st {};
  const bool inPlace = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
  if (inPlace && S_ISDIR(st.st_mode)) {
    why = "is a folder";
    return false;
  }
  // One temporary name per file, so that a write cut short by a crash leaves one stray file
  // at most, which the next write of the same file replaces.
  const std::string target = inPlace ? path : path + ".tmp";
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = reason();
    return false;
  }
  bool ok = writeAll(fd, bytes.data(), bytes.size(), write) && flushToDisk(fd);
  if (!ok) why = reason();
  if (::close(fd) != 0 && ok) {
    why = reason();
    ok = false;
  }
  if (ok && !inPlace && std::rename(target.c_str(), path.c_str()) != 0) {
    why = reason();
    ok = false;
  }
  if (!ok && !inPlace) std::remove(target.c_str());
  return ok;
}

OutputFile::~OutputFile() { close(); }

bool OutputFile::open(const std::string& path, std::string& why, WriteCall write) {
  close();
  failure_.clear();
  path_ = path;
  write_ = write ? write : systemWrite;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    why = reason();
    return false;
  }
  return true;
}

bool OutputFile::write(const std::string& text) {
  if (fd_ < 0 || failed()) return false;
  if (!writeAll(fd_, text.data(), text.size(), write_)) {
    failure_ = reason();
    return false;
  }
  return true;
}

bool OutputFile::close() {
  if (fd_ < 0) return !failed();
  if (!failed() && !flushToDisk(fd_)) failure_ = reason();
  if (::close(fd_) != 0 && !failed()) failure_ = reason();
  fd_ = -1;
  return !failed();
}

}  // namespace engine
