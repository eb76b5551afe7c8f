/*
 * Builds a scratch assets root on disk and a world whose asset cache points at it, then fills it
 * with three small notes that scene text can refer to.
 */
#include "DataFixture.h"

#include <atomic>
#include <unistd.h>

namespace datatest {
namespace fs = std::filesystem;

TempRoot::TempRoot(const std::string& tag) {
  static std::atomic<int> counter{0};
  // The process id separates test programs running at once; the counter separates roots within one
  // program.
  path_ = (fs::temp_directory_path() / ("carwash-" + tag + "-" + std::to_string(getpid()) + "-" +
                                        std::to_string(counter++)))
              .string();
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempRoot::~TempRoot() {
  // Removal reports into ec, because an exception leaving a destructor would end the program.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void TempRoot::write(const std::string& relative, const std::string& text) const {
  fs::path p = fs::path(path_) / relative;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

DataFixture::DataFixture() : loader(tw.world(), &tw.world().service<engine::AssetCache>()) {
  tw.world().service<engine::AssetCache>().setRoot(root.path());
  root.write("notes/a.txt", "alpha");
  root.write("notes/b.txt", "beta");
  root.write("notes/broken.txt", "broken on purpose");
}

}  // namespace datatest
