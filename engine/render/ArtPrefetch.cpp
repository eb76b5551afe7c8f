#include "engine/render/ArtPrefetch.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

#include "engine/render/ImageDecoder.h"

namespace engine {

namespace {

using Key = std::tuple<std::string, int, int>;

struct Job {
  std::shared_ptr<ImageDecoder> decoder;
  Key key;
  bool finished = false;
  PrefetchedArt art;
};

bool vectorArt(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".svg";
}

// The workers and their queue. They start with the first job and live to the end of the run.
class Pool {
 public:
  static Pool& get() {
    // Never destroyed: the workers may still be at a job when the process ends.
    static Pool* pool = new Pool;
    return *pool;
  }

  bool add(const std::shared_ptr<ImageDecoder>& decoder, Key key) {
    std::lock_guard<std::mutex> lock(m_);
    if (jobs_.count(key)) return true;
    auto job = std::make_shared<Job>();
    job->decoder = decoder;
    job->key = key;
    jobs_.emplace(key, job);
    queue_.push_back(job);
    if (workers_.empty()) {
      // One a core beside the game's own thread, at most six: the first scene (which has no
      // loading screen before it) waits for its art before its first frame, so the more cores
      // share that wait the sooner the window shows something. Idle workers only sleep, and a
      // loading screen's jobs trickle in a few at a time.
      const unsigned cores = std::thread::hardware_concurrency();
      const unsigned n = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 6u);
      for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { work(); });
      for (auto& t : workers_) t.detach();
    }
    wake_.notify_one();
    return true;
  }

  bool take(const Key& key, PrefetchedArt& out) {
    std::unique_lock<std::mutex> lock(m_);
    auto it = jobs_.find(key);
    if (it == jobs_.end()) return false;
    std::shared_ptr<Job> job = it->second;
    jobs_.erase(it);
    // Still queued: done here and now rather than waited for behind others.
    auto q = std::find(queue_.begin(), queue_.end(), job);
    if (q != queue_.end()) {
      queue_.erase(q);
      lock.unlock();
      run(*job);
      out = std::move(job->art);
      return true;
    }
    finished_.wait(lock, [&] { return job->finished; });
    out = std::move(job->art);
    return true;
  }

  bool has(const Key& key) {
    std::lock_guard<std::mutex> lock(m_);
    return jobs_.count(key) != 0;
  }

  bool ready(const Key& key) {
    std::lock_guard<std::mutex> lock(m_);
    auto it = jobs_.find(key);
    return it != jobs_.end() && it->second->finished;
  }

  void forget() {
    std::unique_lock<std::mutex> lock(m_);
    queue_.clear();
    finished_.wait(lock, [&] { return running_ == 0; });
    jobs_.clear();
  }

  long done() {
    std::lock_guard<std::mutex> lock(m_);
    return done_;
  }

 private:
  static void run(Job& job) {
    auto& [path, w, h] = job.key;
    std::vector<std::uint8_t> rgba;
    job.art.ok = job.decoder->decode(path, w, h, job.art.w, job.art.h, rgba, job.art.error);
    job.art.rgba.assign(rgba.data(), rgba.size());
    job.decoder.reset();
  }

  void work() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      wake_.wait(lock, [&] { return !queue_.empty(); });
      std::shared_ptr<Job> job = queue_.front();
      queue_.pop_front();
      ++running_;
      lock.unlock();
      run(*job);
      lock.lock();
      --running_;
      ++done_;
      job->finished = true;
      finished_.notify_all();
    }
  }

  std::mutex m_;
  std::condition_variable wake_, finished_;
  std::map<Key, std::shared_ptr<Job>> jobs_;
  std::deque<std::shared_ptr<Job>> queue_;
  std::vector<std::thread> workers_;
  int running_ = 0;
  long done_ = 0;
};

}  // namespace

bool ArtPrefetch::add(const std::shared_ptr<ImageDecoder>& decoder, const std::string& path, int targetW, int targetH) {
#ifdef __EMSCRIPTEN__
  // A page has no threads to give it: its art is decoded when its scene loads.
  (void)decoder, (void)path, (void)targetW, (void)targetH;
  return false;
#endif
  if (!decoder || !vectorArt(path)) return false;
  return Pool::get().add(decoder, Key{path, std::max(0, targetW), std::max(0, targetH)});
}

bool ArtPrefetch::take(const std::string& path, int targetW, int targetH, PrefetchedArt& out) {
  return Pool::get().take(Key{path, std::max(0, targetW), std::max(0, targetH)}, out);
}

bool ArtPrefetch::has(const std::string& path, int targetW, int targetH) {
  return Pool::get().has(Key{path, std::max(0, targetW), std::max(0, targetH)});
}

bool ArtPrefetch::ready(const std::string& path, int targetW, int targetH) {
  return Pool::get().ready(Key{path, std::max(0, targetW), std::max(0, targetH)});
}

void ArtPrefetch::forget() { Pool::get().forget(); }

long ArtPrefetch::done() { return Pool::get().done(); }

}  // namespace engine
