// A scratch assets root with a few note files, and a world whose scene loader reads it.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/AssetCache.h"
#include "engine/data/SceneLoader.h"
#include "support/TestWorld.h"

namespace datatest {

/// A fresh folder under the system temp folder, removed at the end.
class TempRoot {
 public:
  explicit TempRoot(const std::string& tag);
  ~TempRoot();
  const std::string& path() const { return path_; }
  /// Writes a file under the root (folders made as needed).
  void write(const std::string& relative, const std::string& text) const;

 private:
  std::string path_;
};

class DataFixture {
 public:
  DataFixture();
  engine::World& world() { return tw.world(); }
  /// Loads scene text as "scenes/Test.json".
  bool load(const std::string& text) { return loader.load(text, "scenes/Test.json"); }
  /// First error or "".
  std::string firstError() const { return loader.errors().empty() ? "" : loader.errors().front(); }

  TempRoot root{"data"};
  testkit::TestWorld tw;
  engine::SceneLoader loader;
};

}  // namespace datatest
