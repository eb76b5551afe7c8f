// World's copies of objects: instantiate, and the copies kept after their destruction for the
// next copy of the same original.
//
// Effects are copied from a template and destroyed when they are done, over and over in play.
// A destroyed copy (the root that instantiate made, with its subtree) is kept instead of freed
// when every one of its components can be made again in place: its components are destroyed as
// usual (their destructors run, every reference to them reads as empty), but their storage
// stays; its objects get new identities (every reference to them reads as empty too) and keep
// their lists. The next copy of that original whose shape is the same (the same types of
// components in the same order, the same children) is made in that storage: each component
// default-made in place and its fields copied from the original, exactly as a fresh copy is, so
// that a copy made again is new in every way that can be seen, and the heap is not asked.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Kept copies at most, of all originals together; beyond, destroyed copies are freed.
constexpr std::size_t kMostRetired = 32;

template <class K, class V>
V* copyOf(const std::vector<std::pair<const K*, V*>>& sorted, const K* original) {
  auto it = std::lower_bound(sorted.begin(), sorted.end(), original,
                             [](const std::pair<const K*, V*>& e, const K* k) { return e.first < k; });
  return it != sorted.end() && it->first == original ? it->second : nullptr;
}

}  // namespace

void World::remapCopied(const FieldInfo& f, void* field) const {
  switch (f.kind) {
    case FieldKind::ObjectRef:
      if (Object* c = copyOf(copiedObjects_, f.getObject(field))) f.setObject(field, c);
      break;
    case FieldKind::ComponentRef:
      if (Component* c = copyOf(copiedComponents_, f.getComponent(field))) f.setComponent(field, c);
      break;
    case FieldKind::List:
      if (f.element->kind == FieldKind::ObjectRef || f.element->kind == FieldKind::ComponentRef)
        for (size_t i = 0, n = f.listSize(field); i < n; ++i) remapCopied(*f.element, f.listAt(field, i));
      break;
    default: break;
  }
}

// What an object of a copy takes over from its original, before its components: the pair
// noted for the references' remapping, its switch, layer, tag and local placement.
void World::copyObjectSettings(const Object& src, Object& dst) {
  copiedObjects_.emplace_back(&src, &dst);
  dst.active_ = src.active_;
  dst.layer = src.layer;
  dst.tag = src.tag;
  dst.transform().setLocalPosition(src.transform().localPosition());
  dst.transform().setLocalScale(src.transform().localScale());
  dst.transform().setLocalRotation(src.transform().localRotation());
}

Object& World::copyTree(const Object& src, Object* newParent) {
  Object& dst = createObject(src.name(), newParent);
  copyObjectSettings(src, dst);
  dst.components_.reserve(src.components_.size());
  dst.lookups_.reserve(Object::kLookupRoom);  // as its first lookup would: kept with the copy
  for (auto& c : src.components()) {
    if (auto cl = c->clone()) {
      Component& made = dst.attach(std::move(cl));
      copiedComponents_.emplace_back(c.get(), &made);
    } else {
      Log::warning("A component of " + src.name() + " cannot be copied and was left out", &src);
    }
  }
  for (Transform* ch : src.transform().children()) copyTree(ch->object(), &dst);
  return dst;
}

Object& World::instantiate(const Object& original, Vec3 position, Object* parent) {
  // Build the whole copy first, then run its steps, as a scene build does. The tables of what
  // was copied from what are the world's own, kept from one copy to the next (a copy made by a
  // step of this one's build starts on them only after this one is done with them).
  beginBuild();
  copiedObjects_.clear();
  copiedComponents_.clear();
  Object* kept = reviveCopy(original, parent);
  Object& root = kept ? *kept : copyTree(original, parent);
  root.copyOf_ = Ref<Object>(const_cast<Object*>(&original));
  // A reference to something inside the original now means the copy's counterpart; one to
  // anything outside it still points where it did.
  auto byOriginal = [](const auto& a, const auto& b) { return a.first < b.first; };
  std::sort(copiedObjects_.begin(), copiedObjects_.end(), byOriginal);
  std::sort(copiedComponents_.begin(), copiedComponents_.end(), byOriginal);
  for (auto& [from, copy] : copiedComponents_) {
    const TypeInfo* type = TypeRegistry::get().of(*copy);
    if (!type) continue;  // an unregistered type (copied whole) lists no fields
    for (const FieldInfo& f : type->fields)
      if (f.kind == FieldKind::ObjectRef || f.kind == FieldKind::ComponentRef || f.kind == FieldKind::List)
        remapCopied(f, f.address(*copy));
  }
  copiedObjects_.clear();
  copiedComponents_.clear();
  root.transform().setPosition(position);
  // The copy is not a scene root for the build list when it has a parent.
  if (parent) builtRoots_.push_back(&root);
  endBuild();
  return root;
}

// --- Copies kept after their destruction --------------------------------------------------------

void World::prepareCopies(const Object& original, int count) {
  int kept = 0;
  for (const auto& r : retired_)
    if (r->used > 0 && r->original.get() == &original) ++kept;
  for (; kept < count; ++kept) {
    // A copy of its own build, whose steps never run: it goes straight to the kept ones (a
    // build under way, the scene's own, is left as it is).
    ++building_;
    copiedObjects_.clear();
    copiedComponents_.clear();
    const std::size_t pendingFrom = builtPending_.size();
    Object& copy = copyTree(original, nullptr);
    copiedObjects_.clear();
    copiedComponents_.clear();
    runBuilt(pendingFrom);  // its components make their room, to be kept with it
    --building_;
    builtRoots_.erase(std::remove(builtRoots_.begin(), builtRoots_.end(), &copy), builtRoots_.end());
    copy.copyOf_ = Ref<Object>(const_cast<Object*>(&original));
    const std::size_t from = doomed_.size();
    collectSubtree(copy);
    RetiredCopy* room = retiredRoomFor(copy, from);
    if (room) {
      retire(*room, from);
      doomed_.resize(from);
      objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    } else {
      doomed_.resize(from);
      destroyNow(copy);  // it cannot be kept: nothing of it ever ran
      return;
    }
  }
}

World::RetiredCopy* World::retiredRoomFor(const Object& root, std::size_t doomedFrom) {
  if (tearingDown_ || !root.copyOf_.get()) return nullptr;
  for (std::size_t i = doomedFrom; i < doomed_.size(); ++i)
    for (const auto& c : doomed_[i]->components_) {
      const TypeInfo* t = TypeRegistry::get().of(*c);
      if (!t || !t->makeIn) return nullptr;
    }
  for (auto& r : retired_)
    if (r->used == 0) return r.get();
  if (retired_.size() >= kMostRetired) return nullptr;
  retired_.push_back(std::make_unique<RetiredCopy>());
  return retired_.back().get();
}

void World::retire(RetiredCopy& r, std::size_t doomedFrom) {
  const std::size_t n = doomed_.size() - doomedFrom;
  Object** subtree = doomed_.data() + doomedFrom;  // pre-order: parents before their children
  r.original = subtree[0]->copyOf_;
  if (r.pieces.size() < n) r.pieces.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    RetiredPiece& p = r.pieces[i];
    p.parent = -1;
    for (std::size_t j = 0; j < i; ++j)
      if (subtree[i]->parent() == subtree[j]) p.parent = static_cast<int>(j);
    for (auto& up : objects_)
      if (up.get() == subtree[i]) {
        p.object = std::move(up);
        break;
      }
  }
  // Children first, as freeing them would go: each leaves its parent, then its components are
  // destroyed first to last, as an object's destructor destroys them, their storage kept.
  for (std::size_t i = n; i-- > 0;) {
    Object& x = *r.pieces[i].object;
    if (Transform* p = x.transform_.parent_) {
      auto& sib = p->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), &x.transform_), sib.end());
      x.transform_.parent_ = nullptr;
    }
    std::vector<KeptBlock>& blocks = r.pieces[i].blocks;
    blocks.clear();
    for (auto& c : x.components_) {
      Component* gone = c.release();
      x.componentsChanged();
      const TypeInfo* type = TypeRegistry::get().of(*gone);
      gone->~Component();
      blocks.push_back({type, gone});
    }
    x.components_.clear();
    x.componentsChanged();
    x.copyOf_ = nullptr;
    x.renew();
  }
  r.used = n;
}

bool World::sameShape(const Object& src, int parent, const RetiredCopy& r, std::size_t& i) const {
  if (i >= r.used) return false;
  const RetiredPiece& p = r.pieces[i];
  if (p.parent != parent || p.blocks.size() != src.components_.size()) return false;
  for (std::size_t k = 0; k < p.blocks.size(); ++k)
    if (TypeRegistry::get().of(*src.components_[k]) != p.blocks[k].type) return false;
  const int self = static_cast<int>(i++);
  for (Transform* ch : src.transform().children())
    if (!sameShape(ch->object(), self, r, i)) return false;
  return true;
}

Object* World::reviveCopy(const Object& original, Object* parent) {
  for (auto& kept : retired_) {
    RetiredCopy& r = *kept;
    if (r.used == 0) continue;
    const Object* of = r.original.get();
    if (!of) {
      dropRetired(r);  // its original is gone: no copy of it can come again
      continue;
    }
    if (of != &original) continue;
    std::size_t count = 0;
    if (!sameShape(original, -1, r, count) || count != r.used) {
      dropRetired(r);  // the original changed since: copy it afresh
      return nullptr;
    }
    std::size_t i = 0;
    Object& root = reviveAt(original, parent, r, i);
    r.used = 0;
    r.original = nullptr;
    return &root;
  }
  return nullptr;
}

Object& World::reviveAt(const Object& src, Object* newParent, RetiredCopy& r, std::size_t& i) {
  RetiredPiece& p = r.pieces[i++];
  Object& dst = *p.object;
  objects_.push_back(std::move(p.object));
  // As createObject makes an object, then as copyTree fills it in.
  dst.name_ = src.name_;
  dst.destroyRequested_ = false;
  dst.destroyedInCreate_ = false;
  dst.persistent_ = false;
  dst.built_ = false;
  if (newParent) dst.transform().setParent(&newParent->transform(), false);
  if (building_ > 0) {
    if (!newParent) builtRoots_.push_back(&dst);
  } else {
    dst.built_ = true;
  }
  copyObjectSettings(src, dst);
  for (std::size_t k = 0; k < p.blocks.size(); ++k) {
    const Component& from = *src.components_[k];
    const TypeInfo& type = *p.blocks[k].type;
    // What TypeRegistry::clone does, in the kept storage.
    Component* made = type.makeIn(p.blocks[k].memory);
    for (const FieldInfo& f : type.fields) f.copy(*made, from);
    made->onCloned(from);
    dst.attach(std::unique_ptr<Component>(made));
    copiedComponents_.emplace_back(&from, made);
  }
  p.blocks.clear();
  for (Transform* ch : src.transform().children()) reviveAt(ch->object(), &dst, r, i);
  return dst;
}

void World::dropRetired(RetiredCopy& r) {
  for (std::size_t i = 0; i < r.used; ++i) {
    for (const KeptBlock& b : r.pieces[i].blocks) ::operator delete(b.memory);
    r.pieces[i].blocks.clear();
    r.pieces[i].object.reset();
  }
  r.used = 0;
  r.original = nullptr;
}

void World::dropRetiredOfGoneOriginals() {
  for (auto& r : retired_)
    if (r->used > 0 && !r->original.get()) dropRetired(*r);
}

}  // namespace engine
