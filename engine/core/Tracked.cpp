#include "engine/core/Tracked.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Slot 0 is never handed out, so a zeroed Ref is always empty. The table is shared by every
// world of the process, and worlds are built on more than one thread (the start's check of the
// game's scenes builds them side by side). Each thread takes back the slots it gave back, with
// no lock; new slots are counted out atomically; the generations live in blocks that never
// move once made, so alive() reads without a lock while another thread adds a block.
constexpr std::uint32_t kBlockBits = 12;
constexpr std::uint32_t kBlockSlots = 1u << kBlockBits;
constexpr std::uint32_t kMaxBlocks = 1u << 14;  // 64 Mi slots alive at once

struct SlotTable {
  std::mutex lock;  // making a block; the slots of threads that ended
  std::atomic<std::atomic<std::uint32_t>*> blocks[kMaxBlocks] = {};
  std::atomic<std::uint32_t> used{1};  // slots counted out so far, slot 0 included
  std::vector<std::uint32_t> leftSlots;  // given back by threads that ended
  std::atomic<std::size_t> leftCount{0};

  std::atomic<std::uint32_t>& generation(std::uint32_t slot) {
    return blocks[slot >> kBlockBits].load(std::memory_order_acquire)[slot & (kBlockSlots - 1)];
  }
};

SlotTable& table() {
  static SlotTable* t = new SlotTable();  // outlives every static Tracked
  return *t;
}

// The slots this thread gave back. When the thread ends they go to the table for any thread;
// what dies after that (statics at exit) gives its slot to the table directly.
thread_local bool localSlotsGone = false;
struct LocalSlots {
  std::vector<std::uint32_t> free;
  ~LocalSlots() {
    localSlotsGone = true;
    if (free.empty()) return;
    SlotTable& t = table();
    std::lock_guard<std::mutex> held(t.lock);
    t.leftSlots.insert(t.leftSlots.end(), free.begin(), free.end());
    t.leftCount.store(t.leftSlots.size(), std::memory_order_relaxed);
  }
};
thread_local LocalSlots localSlots;

std::uint32_t freshSlot(SlotTable& t) {
  if (t.leftCount.load(std::memory_order_relaxed) > 0) {
    std::lock_guard<std::mutex> held(t.lock);
    if (!t.leftSlots.empty()) {
      const std::uint32_t slot = t.leftSlots.back();
      t.leftSlots.pop_back();
      t.leftCount.store(t.leftSlots.size(), std::memory_order_relaxed);
      return slot;
    }
  }
  const std::uint32_t slot = t.used.fetch_add(1, std::memory_order_relaxed);
  const std::uint32_t block = slot >> kBlockBits;
  if (block >= kMaxBlocks) detail::assertionFailed(__FILE__, __LINE__, "more engine objects alive than the table holds");
  if (!t.blocks[block].load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> held(t.lock);
    if (!t.blocks[block].load(std::memory_order_relaxed)) {
      auto* fresh = new std::atomic<std::uint32_t>[kBlockSlots];
      for (std::uint32_t i = 0; i < kBlockSlots; ++i) fresh[i].store(1, std::memory_order_relaxed);
      t.blocks[block].store(fresh, std::memory_order_release);
    }
  }
  return slot;
}

std::uint32_t takeSlot(std::uint32_t& generation) {
  SlotTable& t = table();
  std::uint32_t slot;
  if (!localSlotsGone && !localSlots.free.empty()) {
    slot = localSlots.free.back();
    localSlots.free.pop_back();
  } else {
    slot = freshSlot(t);
  }
  generation = t.generation(slot).load(std::memory_order_relaxed);
  return slot;
}

}  // namespace

Tracked::Tracked() { slot_ = takeSlot(generation_); }
Tracked::Tracked(const Tracked&) : Tracked() {}

Tracked::~Tracked() {
  SlotTable& t = table();
  t.generation(slot_).fetch_add(1, std::memory_order_relaxed);
  if (!localSlotsGone) {
    localSlots.free.push_back(slot_);
    return;
  }
  std::lock_guard<std::mutex> held(t.lock);
  t.leftSlots.push_back(slot_);
  t.leftCount.store(t.leftSlots.size(), std::memory_order_relaxed);
}

void Tracked::renew() { generation_ = table().generation(slot_).fetch_add(1, std::memory_order_relaxed) + 1; }

bool Tracked::alive(std::uint32_t slot, std::uint32_t generation) {
  SlotTable& t = table();
  if (slot == 0 || (slot >> kBlockBits) >= kMaxBlocks) return false;
  const std::atomic<std::uint32_t>* block = t.blocks[slot >> kBlockBits].load(std::memory_order_acquire);
  return block && block[slot & (kBlockSlots - 1)].load(std::memory_order_relaxed) == generation;
}

namespace detail {
void reportEmptyRef(const char* typeName) {
  Log::error(std::string("Reference to a destroyed or unset ") + typeName + " was used");
}

void failEmptyRef(const char* typeName) {
  const std::string what = std::string("read through an empty Ref<") + typeName +
                           "> (its target was destroyed or never set); test get() for nullptr first";
  assertionFailed(__FILE__, __LINE__, what.c_str());
}

void assertionFailed(const char* file, int line, const char* message) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, message);
  std::fflush(stderr);
  std::abort();
}

namespace {
struct StandIns {
  std::mutex lock;  // worlds may be built on more than one thread
  std::vector<std::shared_ptr<void>> held;
};
StandIns& standIns() {
  static auto* v = new StandIns();  // outlives every static Tracked
  return *v;
}
// Outside frames nothing releases them; past this many the oldest go (no statement holds that
// many stand-ins at once).
constexpr size_t kMaxStandIns = 1024;
}  // namespace

void keepStandIn(std::shared_ptr<void> standIn) {
  StandIns& s = standIns();
  std::lock_guard<std::mutex> held(s.lock);
  auto& v = s.held;
  if (v.size() >= kMaxStandIns) v.erase(v.begin(), v.begin() + kMaxStandIns / 2);
  v.push_back(std::move(standIn));
}

void releaseStandIns() {
  StandIns& s = standIns();
  std::vector<std::shared_ptr<void>> going;
  {
    std::lock_guard<std::mutex> held(s.lock);
    if (s.held.empty()) return;
    going.swap(s.held);
  }
}
}  // namespace detail

}  // namespace engine
