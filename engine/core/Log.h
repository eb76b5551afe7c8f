// Log lines with a level and an optional context object, fanned out to sinks
// (stderr, a file, and an in-memory sink that tests read).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

const char* logLevelName(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string text;
  std::string context;  ///< name of the context object, empty when none
  bool hasContext = false;
};

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void info(std::string_view text, const Object* context = nullptr);
  static void warning(std::string_view text, const Object* context = nullptr);
  static void error(std::string_view text, const Object* context = nullptr);
  static void write(LogLevel level, std::string_view text, const Object* context = nullptr);

  /// Adds a sink; returns an id for removeSink.
  static int addSink(Sink sink);
  static void removeSink(int id);

  /// stderr output is on by default; tests and the headless runner may turn it off.
  static void setStderr(bool on);
  /// The lowest level that reaches stderr (Info by default: every line). Sinks and the file
  /// always get every line.
  static void setStderrLevel(LogLevel lowest);
  /// With `once` on, a warning reaches stderr the first time its text is logged and its repeats
  /// are only counted (off by default). Sinks and the file still get every line.
  static void setStderrWarningsOnce(bool once);
  /// Prints to stderr, for each warning held back since the last call, its text and how many
  /// times it was held back ("WARNING: <text> (and 15 more like it)"), then starts the count
  /// again. The program calls it at its end.
  static void printHeldBackWarnings();
  /// Writes every line to a file ("LEVEL: text"); empty path closes it. Returns false with the
  /// system's reason if it cannot be opened.
  static bool setFile(const std::string& path, std::string& why);
  /// Flushes and closes the file; false with the reason when it, or any line written to it,
  /// failed (a full disk).
  static bool closeFile(std::string& why);
};

/// Collects log entries while alive (for tests).
class MemoryLog {
 public:
  MemoryLog();
  ~MemoryLog();
  MemoryLog(const MemoryLog&) = delete;
  MemoryLog& operator=(const MemoryLog&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  /// Texts only, in order.
  std::vector<std::string> lines() const;
  /// Texts of one level.
  std::vector<std::string> lines(LogLevel level) const;
  bool contains(const std::string& text) const;
  int count(const std::string& text) const;
  void clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  int id_;
};

}  // namespace engine
