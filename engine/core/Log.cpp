#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/FileOutput.h"
#include "engine/core/Object.h"
#include "engine/core/Printable.h"

namespace engine {
namespace {

struct LogState {
  // Lines may come from more than one thread (worlds built side by side); a sink may log or
  // remove itself while called, on the same thread.
  std::recursive_mutex lock;
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  bool toStderr = true;
  LogLevel stderrLevel = LogLevel::Info;
  bool warningsOnce = false;
  /// Every warning printed while warningsOnce is on, in order, with its repeats held back
  /// since; and where each text is in that list.
  std::vector<std::pair<std::string, int>> warningsSeen;
  std::map<std::string, size_t, std::less<>> warningIndex;
  std::unique_ptr<OutputFile> file;
};

// Whether a line goes to stderr; a repeated warning is counted instead when warnings go once.
bool toConsole(LogState& s, LogLevel level, std::string_view text) {
  if (!s.toStderr || static_cast<int>(level) < static_cast<int>(s.stderrLevel)) return false;
  if (level != LogLevel::Warning || !s.warningsOnce) return true;
  // A repeat is found without copying its text; only a new warning is stored.
  if (auto it = s.warningIndex.find(text); it != s.warningIndex.end()) {
    ++s.warningsSeen[it->second].second;
    return false;
  }
  s.warningIndex.emplace(std::string(text), s.warningsSeen.size());
  s.warningsSeen.push_back({std::string(text), 0});
  return true;
}

LogState& state() {
  // Made on first use and never deleted, so destructors of other static objects can still log at
  // exit.
  static LogState* s = new LogState();
  return *s;
}

}  // namespace

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "INFO";
    case LogLevel::Warning: return "WARNING";
    case LogLevel::Error: return "ERROR";
  }
  return "INFO";
}

void Log::info(std::string_view text, const Object* context) { write(LogLevel::Info, text, context); }
void Log::warning(std::string_view text, const Object* context) { write(LogLevel::Warning, text, context); }
void Log::error(std::string_view text, const Object* context) { write(LogLevel::Error, text, context); }

void Log::write(LogLevel level, std::string_view text, const Object* context) {
  LogState& s = state();
  std::lock_guard<std::recursive_mutex> held(s.lock);
  // What a terminal or the log file shows is escaped (lines quote outside text); sinks get it
  // as it was said. The line is made in storage each thread keeps, so a line logged in play
  // takes nothing from the heap once a line as long has been written.
  const bool toStderr = toConsole(s, level, text);
  if (toStderr || s.file) {
    thread_local std::string line;
    line.assign(logLevelName(level));
    line += ": ";
    appendPrintable(line, text);
    if (context) {
      line += " [";
      appendPrintable(line, context->name());
      line += ']';
    }
    line += '\n';
    if (toStderr) std::fputs(line.c_str(), stderr);
    if (s.file) s.file->write(line);
  }
  if (s.sinks.empty()) return;
  const LogEntry e{level, std::string(text), context ? context->name() : std::string(), context != nullptr};
  // A sink may remove itself while called.
  auto sinks = s.sinks;
  for (auto& [id, sink] : sinks) sink(e);
}

int Log::addSink(Sink sink) {
  LogState& s = state();
  std::lock_guard<std::recursive_mutex> held(s.lock);
  int id = s.nextId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::removeSink(int id) {
  LogState& s = state();
  std::lock_guard<std::recursive_mutex> held(s.lock);
  s.sinks.erase(id);
}
void Log::setStderr(bool on) { state().toStderr = on; }
void Log::setStderrLevel(LogLevel lowest) { state().stderrLevel = lowest; }
void Log::setStderrWarningsOnce(bool once) { state().warningsOnce = once; }

void Log::printHeldBackWarnings() {
  LogState& s = state();
  for (auto& [text, heldBack] : s.warningsSeen)
    if (heldBack > 0)
      std::fprintf(stderr, "%s: %s (and %d more like it)\n", logLevelName(LogLevel::Warning), printable(text).c_str(),
                   heldBack);
  s.warningsSeen.clear();
  s.warningIndex.clear();
}

bool Log::setFile(const std::string& path, std::string& why) {
  LogState& s = state();
  s.file.reset();
  if (path.empty()) return true;
  s.file = std::make_unique<OutputFile>();
  if (!s.file->open(path, why)) {
    s.file.reset();
    return false;
  }
  return true;
}

bool Log::closeFile(std::string& why) {
  LogState& s = state();
  if (!s.file) return true;
  const bool ok = s.file->close();
  if (!ok) why = s.file->failure();
  s.file.reset();
  return ok;
}

MemoryLog::MemoryLog() {
  // The sink holds this object's address, so the destructor has to remove it.
  id_ = Log::addSink([this](const LogEntry& e) { entries_.push_back(e); });
}
MemoryLog::~MemoryLog() { Log::removeSink(id_); }

std::vector<std::string> MemoryLog::lines() const {
  std::vector<std::string> out;
  for (auto& e : entries_) out.push_back(e.text);
  return out;
}

std::vector<std::string> MemoryLog::lines(LogLevel level) const {
  std::vector<std::string> out;
  for (auto& e : entries_)
    if (e.level == level) out.push_back(e.text);
  return out;
}

bool MemoryLog::contains(const std::string& text) const { return count(text) > 0; }

int MemoryLog::count(const std::string& text) const {
  int n = 0;
  for (auto& e : entries_)
    if (e.text == text) ++n;
  return n;
}

}  // namespace engine
