#include "engine/core/Tracked.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Slot 0 is never handed out, so a zeroed Ref is always empty.
struct SlotTable {
  std::vector<std::uint32_t> generations{1};
  std::vector<std::uint32_t> freeSlots;
};

SlotTable& table() {
  static SlotTable* t = new SlotTable();  // outlives every static Tracked
  return *t;
}

std::uint32_t takeSlot(std::uint32_t& generation) {
  SlotTable& t = table();
  std::uint32_t slot;
  if (!t.freeSlots.empty()) {
    slot = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(t.generations.size());
    t.generations.push_back(1);
  }
  generation = t.generations[slot];
  return slot;
}

}  // namespace

Tracked::Tracked() { slot_ = takeSlot(generation_); }
Tracked::Tracked(const Tracked&) : Tracked() {}

Tracked::~Tracked() {
  SlotTable& t = table();
  ++t.generations[slot_];
  t.freeSlots.push_back(slot_);
}

void Tracked::renew() { generation_ = ++table().generations[slot_]; }

bool Tracked::alive(std::uint32_t slot, std::uint32_t generation) {
  const SlotTable& t = table();
  return slot != 0 && slot < t.generations.size() && t.generations[slot] == generation;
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
std::vector<std::shared_ptr<void>>& standIns() {
  static auto* v = new std::vector<std::shared_ptr<void>>();  // outlives every static Tracked
  return *v;
}
// Outside frames nothing releases them; past this many the oldest go (no statement holds that
// many stand-ins at once).
constexpr size_t kMaxStandIns = 1024;
}  // namespace

void keepStandIn(std::shared_ptr<void> standIn) {
  auto& v = standIns();
  if (v.size() >= kMaxStandIns) v.erase(v.begin(), v.begin() + kMaxStandIns / 2);
  v.push_back(std::move(standIn));
}

void releaseStandIns() {
  auto& v = standIns();
  if (!v.empty()) v.clear();
}
}  // namespace detail

}  // namespace engine
