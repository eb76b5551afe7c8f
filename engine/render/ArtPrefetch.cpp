#include "engine/render/ArtPrefetch.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

#include "engine/core/Log.h"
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

// Jobs handed aside, by key, and the decoder's ticket for each: the game's thread alone
// hands, asks and takes them.
struct AsideJob {
  std::shared_ptr<ImageDecoder> decoder;
  int ticket = 0;
  bool settled = false;  // done or failed: take() does not wait
};

std::map<Key, AsideJob>& asides() {
  static std::map<Key, AsideJob> jobs;
  return jobs;
}

long asidesDone = 0;

bool settledAside(AsideJob& job) {
  if (!job.settled) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> none;
    std::string why;
    job.settled = job.decoder->pollAside(job.ticket, false, w, h, none, why) != ImageDecoder::Aside::Pending;
  }
  return job.settled;
}

// The result of an aside job, or false (the texture then decodes the picture itself): the first
// failure is told in the log, and what comes after it goes the same way without a word.
bool takeAside(const Key& key, AsideJob job, PrefetchedArt& out) {
  std::vector<std::uint8_t> rgba;
  std::string why;
  const ImageDecoder::Aside state = job.decoder->pollAside(job.ticket, true, out.w, out.h, rgba, why);
  if (state == ImageDecoder::Aside::Done) {
    ++asidesDone;
    out.ok = true;
    out.rgba.assign(rgba.data(), rgba.size());
    return true;
  }
  job.decoder->dropAside(job.ticket);
  static bool told = false;
  if (state == ImageDecoder::Aside::Failed && !told) {
    told = true;
    Log::warning("Vector art is rasterised by the game itself from '" + std::get<0>(key) + "' on: " + why);
  }
  return false;
}

}  // namespace

bool ArtPrefetch::add(const std::shared_ptr<ImageDecoder>& decoder, const std::string& path, int targetW, int targetH) {
  if (!decoder || !vectorArt(path)) return false;
  Key key{path, std::max(0, targetW), std::max(0, targetH)};
  if (asides().count(key)) return true;
  if (const int ticket = decoder->startAside(path, std::get<1>(key), std::get<2>(key))) {
    asides().emplace(std::move(key), AsideJob{decoder, ticket});
    return true;
  }
#ifdef __EMSCRIPTEN__
  // A page has no threads to give it: what its workers do not take is decoded at the load.
  return false;
#else
  return Pool::get().add(decoder, std::move(key));
#endif
}

namespace {

// The threads' pool only where there are threads (a page has none to start).
Pool* pool() {
#ifdef __EMSCRIPTEN__
  return nullptr;
#else
  return &Pool::get();
#endif
}

}  // namespace

bool ArtPrefetch::take(const std::string& path, int targetW, int targetH, PrefetchedArt& out) {
  const Key key{path, std::max(0, targetW), std::max(0, targetH)};
  if (auto it = asides().find(key); it != asides().end()) {
    AsideJob job = std::move(it->second);
    asides().erase(it);
    return takeAside(key, std::move(job), out);
  }
  return pool() && pool()->take(key, out);
}

bool ArtPrefetch::has(const std::string& path, int targetW, int targetH) {
  const Key key{path, std::max(0, targetW), std::max(0, targetH)};
  return asides().count(key) || (pool() && pool()->has(key));
}

bool ArtPrefetch::ready(const std::string& path, int targetW, int targetH) {
  const Key key{path, std::max(0, targetW), std::max(0, targetH)};
  if (auto it = asides().find(key); it != asides().end()) return settledAside(it->second);
  return pool() && pool()->ready(key);
}

void ArtPrefetch::forget() {
  // (Only read where nothing is handed aside: the scene checks' threads may be taking art.)
  if (!asides().empty()) {
    for (auto& [key, job] : asides()) job.decoder->dropAside(job.ticket);
    asides().clear();
  }
  if (pool()) pool()->forget();
}

long ArtPrefetch::done() { return asidesDone + (pool() ? pool()->done() : 0); }

int ArtPrefetch::waiting() {
  int n = 0;
  for (auto& [key, job] : asides()) n += settledAside(job) ? 0 : 1;
  return n;
}

}  // namespace engine
