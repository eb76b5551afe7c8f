#include "engine/data/SceneLibrary.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/FileInput.h"
#include "engine/core/Log.h"
#include "engine/data/AssetCache.h"
#include "engine/data/SafePath.h"
#include "engine/data/SceneLibraryThreads.h"
#include "engine/data/SceneLoader.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/StartTimes.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Runner.h"
#include "engine/render/ArtPrefetch.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/RenderDevice.h"
#include "engine/core/Object.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace engine {
namespace fs = std::filesystem;

void SceneLibrary::install(const std::string& assetsRoot) {
  root_ = assetsRoot;
  if (!readyHook_.active()) readyHook_ = world_.addHook(FrameSlot::AfterBehaviours, [this] { readyArt(); });
  world_.service<AssetCache>().setRoot(assetsRoot);
  world_.setSceneLoadHold([this](const std::string& next) { return holdsLoad(next); });
  world_.setSceneProvider([this](const std::string& name) { return exists(name); },
                          [this](World&, const std::string& name) {
                            std::vector<std::string> errors;
                            bool ok = build(name, errors);
                            for (auto& e : errors) Log::error(e);
                            lastErrors_ = ok ? std::vector<std::string>{} : std::move(errors);
                            return ok;
                          });
}

bool SceneLibrary::holdsLoad(const std::string& next) {
  // A scene that nobody handed the art of (no loading screen before it) has it handed now,
  // where art is drawn aside: the scene before plays on while it comes.
  if (Platform* p = world_.platform(); p && p->imageDecoder() && p->imageDecoder()->rasterisesAside() && !next.empty() &&
                                       ahead_.first != next)
    prefetchArt(next);
  if (ArtPrefetch::waiting() == 0) {
    holdSince_.reset();
    return false;
  }
  const auto now = std::chrono::steady_clock::now();
  if (!holdSince_) holdSince_ = now;
  // A picture that has not come after a few seconds is the load's own to decode.
  return now - *holdSince_ < std::chrono::seconds(5);
}

namespace {

std::string sceneFile(const std::string& root, const std::string& name, std::string& error) {
  if (!validSceneName(name, error)) return {};
  std::string file;
  if (!resolveUnderRoot(root, "scenes/" + name + ".json", file, error)) return {};
  return file;
}

}  // namespace

std::string SceneLibrary::fileOf(const std::string& name, std::string& error) const {
  return sceneFile(root_, name, error);
}

bool SceneLibrary::fileExists(const std::string& root, const std::string& name) {
  std::string error;
  std::string file = sceneFile(root, name, error);
  std::error_code ec;
  return !file.empty() && fs::is_regular_file(file, ec);
}

std::vector<std::string> SceneLibrary::names() const {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::directory_iterator(fs::path(root_) / "scenes", ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() != ".json") continue;
    std::string name = p.stem().string();
    // exists() repeats the full check, so a folder named x.json or a link that leaves the root is
    // not listed.
    if (exists(name)) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

void SceneLibrary::decodeSounds() {
  // Every clip the scene names is decoded during its load, not by its first play (which would
  // stall that frame).
  Platform* p = world_.platform();
  AudioDevice* d = p ? p->audioDevice() : nullptr;
  if (!d || !d->isOpen()) return;
  world_.service<AssetCache>().forEach([d](Asset& a) {
    if (auto* clip = dynamic_cast<AudioClip*>(&a)) clip->soundFor(*d);
  });
}

void SceneLibrary::setScratch(bool on) {
  scratch_ = on;
  readiesPlay_ = !on;
  world_.service<AssetCache>().setScratch(on);
}

bool SceneLibrary::build(const std::string& name, std::vector<std::string>& errors) {
  std::string error;
  std::string file = fileOf(name, error);
  std::string shown = "scenes/" + name + ".json";
  if (file.empty()) {
    errors.push_back(shown + ": " + error);
    return false;
  }
  std::string text;
  std::error_code ec;
  if (fs::file_size(file, ec) > kMaxSceneFileBytes && !ec) {
    errors.push_back(shown + ": the file is larger than " + std::to_string(kMaxSceneFileBytes >> 20) + " MiB");
    return false;
  }
  if (!readWholeFile(file, text)) {
    errors.push_back(shown + ": cannot read the file");
    return false;
  }
  SceneLoader loader(world_, &world_.service<AssetCache>());
  loader.setPlaceholders(placeholders_);
  loader.setLogsSubstitutions(!scratch_);
  if (scratch_) loader.setSpread(spread_);
  bool ok = loader.load(text, shown);
  errors.insert(errors.end(), loader.errors().begin(), loader.errors().end());
  lastSubstituted_ = loader.substituted();
  if (ok && readiesPlay_) {
    decodeSounds();
    prepareArt(name, loader.document(), loader.roots());
  }
  return ok;
}

namespace {

// Whether the world's frames are drawn: a render device, and no filter that leaves most frames
// undrawn (a headless run that keeps only its last picture decodes its art when it draws it).
bool drawsArt(World& world) {
  Platform* p = world.platform();
  return p && p->renderDevice() && p->imageDecoder() && world.service<Renderer>().drawsEveryFrame();
}

// Every string in a parsed scene, walked with a stack of its own: the file is outside data.
template <class F>
void forEachString(const nlohmann::json& root, F&& fn) {
  std::vector<const nlohmann::json*> todo{&root};
  while (!todo.empty()) {
    const nlohmann::json& j = *todo.back();
    todo.pop_back();
    if (j.is_string()) {
      fn(j.get_ref<const std::string&>());
    } else if (j.is_structured()) {
      for (const auto& v : j) todo.push_back(&v);
    }
  }
}

// The asset references of a scene's objects: those it starts active (inactive objects and
// everything under them left out) in `active`, and, in `ahead`, those of the subtrees at the
// paths its start switches on (switched off or not), with "#name" references followed into the
// scene's declarations.
void sceneRefs(const nlohmann::json& scene, const std::vector<std::string>& aheadPaths, bool aheadReadOnly,
               std::vector<std::string>& active, std::vector<std::string>& ahead) {
  auto declared = [&](const std::string& name) -> const nlohmann::json* {
    for (const char* section : {"sprites", "materials"})
      if (auto s = scene.find(section); s != scene.end() && s->is_object())
        if (auto d = s->find(name); d != s->end()) return &*d;
    return nullptr;
  };
  auto take = [&](std::vector<std::string>& out) {
    return [&](const std::string& ref) {
      if (ref.size() > 1 && ref[0] == '#') {
        if (const nlohmann::json* d = declared(ref.substr(1))) forEachString(*d, [&](const std::string& r) { out.push_back(r); });
      } else {
        out.push_back(ref);
      }
    };
  };
  std::function<void(const nlohmann::json&, const std::string&, bool, bool)> walk =
      [&](const nlohmann::json& objects, const std::string& prefix, bool on, bool wanted) {
        if (!objects.is_array()) return;
        for (const auto& o : objects) {
          if (!o.is_object()) continue;
          const auto n = o.find("name");
          const std::string path =
              (prefix.empty() ? "" : prefix + "/") + (n != o.end() && n->is_string() ? n->get<std::string>() : "");
          const bool here = on && !(o.contains("active") && o["active"].is_boolean() && !o["active"].get<bool>());
          const bool aheadHere = wanted || std::find(aheadPaths.begin(), aheadPaths.end(), path) != aheadPaths.end();
          if (!here && !aheadHere) continue;
          if (auto c = o.find("components"); c != o.end() && c->is_array())
            for (const auto& comp : *c) {
              // Undrawn, what is switched on later needs only the art its logic reads: the
              // materials' (a painting layer starts from its picture).
              const bool read = comp.is_object() && comp.contains("type") && comp["type"] == "MeshRenderer";
              if (here || !aheadReadOnly || read) forEachString(comp, take(here ? active : ahead));
            }
          if (auto ch = o.find("children"); ch != o.end()) walk(*ch, path, here, aheadHere);
        }
      };
  if (auto o = scene.find("objects"); o != scene.end()) walk(*o, "", true, false);
}

std::map<std::string, SceneLibrary::ArtAhead>& aheadChoosers() {
  static std::map<std::string, SceneLibrary::ArtAhead> choosers;
  return choosers;
}

// The paths that the components of a scene's active objects switch on as it starts.
std::vector<std::string> aheadPaths(World& world, const nlohmann::json& scene) {
  std::vector<std::string> out;
  const auto& choosers = aheadChoosers();
  if (choosers.empty()) return out;
  std::vector<const nlohmann::json*> todo;
  if (auto o = scene.find("objects"); o != scene.end()) todo.push_back(&*o);
  while (!todo.empty()) {
    const nlohmann::json& objects = *todo.back();
    todo.pop_back();
    if (!objects.is_array()) continue;
    for (const auto& o : objects) {
      if (!o.is_object() || (o.contains("active") && o["active"].is_boolean() && !o["active"].get<bool>())) continue;
      if (auto cs = o.find("components"); cs != o.end() && cs->is_array())
        for (const auto& c : *cs)
          if (auto t = c.find("type"); c.is_object() && t != c.end() && t->is_string())
            if (auto ch = choosers.find(t->get<std::string>()); ch != choosers.end())
              for (std::string& p : ch->second(world, c)) out.push_back(std::move(p));
      if (auto ch = o.find("children"); ch != o.end()) todo.push_back(&*ch);
    }
  }
  return out;
}

// Every texture the renderers of `o` draw (or only those its logic reads: the materials'),
// added to `out` once.
void addArtOf(Object& o, std::vector<std::shared_ptr<Texture>>& out, bool readOnly = false) {
  auto add = [&](const AssetRef<Texture>& t) {
    if (t && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  };
  for (auto& c : o.components()) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (!b || !b->enabled()) continue;
    if (readOnly) {
      if (auto* mr = dynamic_cast<MeshRenderer*>(b); mr && mr->material)
        for (const std::string& prop : mr->material->propertyNames()) add(mr->material->getTexture(prop));
      continue;
    }
    if (auto* sr = dynamic_cast<SpriteRenderer*>(b); sr && sr->sprite) add(sr->sprite->texture);
    if (auto* im = dynamic_cast<Image*>(b); im && im->sprite) add(im->sprite->texture);
    if (auto* ps = dynamic_cast<ParticleSystem*>(b); ps && ps->sprite) add(ps->sprite->texture);
    if (auto* mr = dynamic_cast<MeshRenderer*>(b); mr && mr->material)
      for (const std::string& prop : mr->material->propertyNames()) add(mr->material->getTexture(prop));
  }
}

// The textures that the active renderers of the world draw in its first frame.
std::vector<std::shared_ptr<Texture>> drawnArt(World& world) {
  std::vector<std::shared_ptr<Texture>> out;
  for (Object* o : world.allObjects())
    if (!o->destroyRequested() && o->activeInHierarchy()) addArtOf(*o, out);
  return out;
}

// The object at a scene path ("A/B/C") among the roots of a load.
Object* atPath(const std::vector<Ref<Object>>& roots, const std::string& path) {
  Object* at = nullptr;
  std::size_t from = 0;
  while (from <= path.size()) {
    const std::size_t slash = std::min(path.find('/', from), path.size());
    const std::string name = path.substr(from, slash - from);
    Object* next = nullptr;
    if (!at) {
      for (const Ref<Object>& r : roots)
        if (Object* o = r.get(); o && o->name() == name) {
          next = o;
          break;
        }
    } else {
      for (int i = 0; i < at->transform().childCount() && !next; ++i)
        if (Object& c = at->transform().child(i)->object(); c.name() == name) next = &c;
    }
    if (!next) return nullptr;
    at = next;
    from = slash + 1;
  }
  return at;
}

}  // namespace

void SceneLibrary::addArtAhead(const std::string& type, ArtAhead choose) {
  if (choose)
    aheadChoosers()[type] = std::move(choose);
  else
    aheadChoosers().erase(type);
}

namespace {

// Hands the vector art among `refs` (scene references, "path.svg@WxH") that is not drawn yet
// nor already handed over to the art threads; `handed(file, w, h, i)` is told of each.
template <class Handed>
int handArt(const std::string& root, const std::shared_ptr<ImageDecoder>& decoder, const std::vector<std::string>& refs,
            Handed&& handed) {
  int n = 0;
  for (std::size_t i = 0; i < refs.size(); ++i) {
    const std::string& ref = refs[i];
    std::string path, art, why;
    int w = 0, h = 0;
    if (ref.size() < 5 || ref.find(".svg") == std::string::npos || !AssetCache::splitRef(ref, path, w, h, why) ||
        path.size() < 4 || path.compare(path.size() - 4, 4, ".svg") != 0 || !resolveUnderRoot(root, path, art, why))
      continue;
    // Art already drawn (an earlier scene's) or already handed over needs nothing.
    if (!Texture::needsArt(art, w, h) || ArtPrefetch::has(art, w, h)) continue;
    if (!ArtPrefetch::add(decoder, art, w, h)) continue;
    ++n;
    handed(art, w, h, i);
  }
  return n;
}

// The parsed scene file of `name` under `root`; false when there is none that parses (its load
// reports why).
bool parsedScene(const std::string& root, const std::string& name, nlohmann::json& scene) {
  std::string error, file, text;
  return validSceneName(name, error) && resolveUnderRoot(root, "scenes/" + name + ".json", file, error) &&
         readWholeFile(file, text) && SceneLoader::parse(text, scene);
}

}  // namespace

int SceneLibrary::prefetchArt(const std::string& name) {
  Platform* p = world_.platform();
  if (!p || !p->imageDecoder()) return 0;
  std::shared_ptr<ImageDecoder> decoder = p->imageDecoder()->weak_from_this().lock();
  nlohmann::json scene;
  if (!decoder || !parsedScene(root_, name, scene)) return 0;
  ahead_ = {name, aheadPaths(world_, scene)};
  const bool drawn = drawsArt(world_);
  std::vector<std::string> active, ahead;
  sceneRefs(scene, ahead_.second, !drawn, active, ahead);
  // Art a scene starts with is drawn only where frames are drawn; what its start switches on
  // comes after it, as the load decodes it.
  const std::size_t drawnRefs = drawn ? active.size() : 0;
  std::vector<std::string> refs = drawn ? active : std::vector<std::string>{};
  refs.insert(refs.end(), ahead.begin(), ahead.end());
  return handArt(root_, decoder, refs, [&](const std::string& art, int w, int h, std::size_t i) {
    handed_.push_back({art, w, h, i < drawnRefs});
  });
}

int SceneLibrary::prefetchFirstArt(const std::string& assetsRoot, const std::string& name,
                                   const std::shared_ptr<ImageDecoder>& decoder) {
  nlohmann::json scene;
  if (!decoder || !parsedScene(assetsRoot, name, scene)) return 0;
  std::vector<std::string> active, ahead;
  sceneRefs(scene, {}, false, active, ahead);
  return handArt(assetsRoot, decoder, active, [](const std::string&, int, int, std::size_t) {});
}

int SceneLibrary::readyArt() {
  if (handed_.empty()) return 0;
  using Clock = std::chrono::steady_clock;
  // A share of a frame that leaves the frame's own work its time.
  constexpr auto kBudget = std::chrono::microseconds(3000);
  const auto start = Clock::now();
  Platform* p = world_.platform();
  ImageDecoder* decoder = p ? p->imageDecoder() : nullptr;
  RenderDevice* device = p && drawsArt(world_) ? p->renderDevice() : nullptr;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < handed_.size(); ++i) {
    Handed& h = handed_[i];
    if (!decoder || Clock::now() - start >= kBudget || !ArtPrefetch::ready(h.file, h.w, h.h)) {
      if (decoder && ArtPrefetch::has(h.file, h.w, h.h)) {
        if (kept != i) handed_[kept] = std::move(h);
        ++kept;
      }
      continue;
    }
    std::string why;
    // Cached by file and size: the scene's load gets this very texture.
    std::shared_ptr<Texture> t = Texture::load(decoder, h.file, h.w, h.h, why);
    if (!t) continue;  // the load reports it
    Texture::prepare({t});
    if (device && h.drawn) t->deviceTexture(*device);
    readied_.push_back(std::move(t));
  }
  handed_.resize(kept);
  return static_cast<int>(kept);
}

void SceneLibrary::prepareArt(const std::string& name, const nlohmann::json* scene, const std::vector<Ref<Object>>& roots) {
  Platform* p = world_.platform();
  std::vector<std::shared_ptr<Texture>> art, drawn;
  // What the first frame draws (art that comes later, with an object switched on, is decoded
  // then, as it is drawn: decoding all of it here would keep every picture a scene might show in memory)...
  const bool drawing = drawsArt(world_);
  if (drawing) drawn = drawnArt(world_);
  art = drawn;
  // ... and what the scene's start switches on (a choice made before the load), whose art is read or drawn
  // within frames of the start.
  if (p && p->imageDecoder() && !aheadChoosers().empty()) {
    if (ahead_.first != name) ahead_ = {name, scene ? aheadPaths(world_, *scene) : std::vector<std::string>{}};
    for (const std::string& path : ahead_.second)
      if (Object* o = atPath(roots, path)) {
        std::vector<Object*> under{o};
        for (std::size_t i = 0; i < under.size(); ++i) {
          addArtOf(*under[i], art, !drawing);
          for (int c = 0; c < under[i]->transform().childCount(); ++c) under.push_back(&under[i]->transform().child(c)->object());
        }
      }
  }
  ahead_ = {};
  std::vector<std::shared_ptr<Texture>> pending;
  for (auto& t : art)
    if (t->pendingDecode()) pending.push_back(t);
  Texture::prepare(pending);
  // The first frame's art goes to the device now, so that the frame only draws.
  if (RenderDevice* dev = drawn.empty() ? nullptr : p->renderDevice())
    for (auto& t : drawn) t->deviceTexture(*dev);
  // What was handed over and not asked for by this scene is not kept (what was made ahead is
  // the scene's now, or goes).
  ArtPrefetch::forget();
  handed_.clear();
  readied_.clear();
}

namespace {

// "object "A/B"" for messages.
std::string objectPath(const Object& o) {
  std::string p = o.name();
  for (const Transform* t = o.transform().parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
  return "object \"" + p + "\"";
}

}  // namespace

std::vector<NamedScene> namedScenes(const World& world) {
  std::vector<NamedScene> out;
  for (Object* o : world.allObjects())
    for (auto& c : o->components()) {
      const TypeInfo* t = TypeRegistry::get().of(*c);
      if (!t) continue;
      for (const FieldInfo& f : t->fields)
        if (f.namesScene && f.kind == FieldKind::String) {
          const auto& name = *static_cast<const std::string*>(f.address(*c));
          if (!name.empty()) out.push_back({name, objectPath(*o) + ", component " + t->name + ", field \"" + f.name + "\""});
        }
    }
  return out;
}

namespace {

// What building one scene file into a scratch world found.
struct SceneVerdict {
  bool done = false;
  std::vector<std::string> errors;
  std::vector<std::string> substituted;  // files replaced by placeholders, to log
  std::vector<NamedScene> named;         // the scenes it names, when it built
};

// Builds the scene and hands what it found to `publish` before the scratch world is taken down:
// whoever waits on the verdict does not wait on the clean-up too.
template <class Publish>
void checkOneScene(const std::string& root, const std::string& name, Platform* platform, Publish&& publish) {
  StartTimes::mark("check: begun", name);
  SceneVerdict v;
  World w(platform, false);
  SceneLibrary& lib = w.service<SceneLibrary>();
  lib.install(root);
  // Only whether it loads: the game decodes its art and sounds when it enters the scene.
  lib.setScratch(true);
#ifndef __EMSCRIPTEN__
  // Its files are read on the threads whose scenes are done: the largest scene is the check's
  // length, and its files the largest part of it.
  lib.setSpread(SceneLibraryThreads::spread);
#endif
  w.beginBuild();
  const bool built = lib.build(name, v.errors);
  StartTimes::mark("check: built", name);
  if (built) v.named = namedScenes(w);
  v.substituted = lib.lastSubstituted();
  v.done = true;
  publish(std::move(v));
  StartTimes::mark("check: told", name);
  for (Object* r : w.roots()) w.destroyImmediate(*r);
  w.endBuild();
  StartTimes::mark("check: destroyed", name);
}

SceneVerdict checkOneScene(const std::string& root, const std::string& name, Platform* platform) {
  SceneVerdict out;
  checkOneScene(root, name, platform, [&out](SceneVerdict v) { out = std::move(v); });
  return out;
}

}  // namespace

struct SceneChainCheck::Shared {
  std::string root;
  Platform* platform = nullptr;
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::string> names;      // the jobs: every scene file, the largest first
  std::vector<SceneVerdict> verdicts;  // by job
  std::size_t next = 0;                // the next job to take
  bool stop = false;
  std::size_t tasks = 0;               // given to threads and not yet ended

  // The jobs: every scene file under the root, the largest first. The check takes as long as its
  // longest scene, which should not start last. (Every scene file is a job: most are reached,
  // and a scene found late would otherwise wait for the one that names it.)
  std::size_t list() {
    World probe(nullptr, false);
    SceneLibrary& lib = probe.service<SceneLibrary>();
    lib.install(root);
    std::vector<std::pair<std::uintmax_t, std::string>> bySize;
    for (std::string& name : lib.names()) {
      std::string error;
      std::error_code ec;
      const std::uintmax_t bytes = fs::file_size(lib.fileOf(name, error), ec);
      bySize.emplace_back(ec ? 0 : bytes, std::move(name));
    }
    std::stable_sort(bySize.begin(), bySize.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::lock_guard<std::mutex> held(lock);
    for (auto& [bytes, name] : bySize) names.push_back(std::move(name));
    verdicts.resize(names.size());
    return names.size();
  }

  // A thread's loop: jobs until none is left or the chain is walked.
  void work() {
    std::unique_lock<std::mutex> held(lock);
    while (!stop && next < names.size()) {
      const std::size_t job = next++;
      const std::string name = names[job];
      if (name.empty()) continue;  // the walk built it itself
      held.unlock();
      checkOneScene(root, name, platform, [&](SceneVerdict v) {
        std::lock_guard<std::mutex> told(lock);
        verdicts[job] = std::move(v);
        changed.notify_all();
      });
      held.lock();
    }
  }

  // A thread's task: the loop, and then the word that it has ended.
  static void task(const std::shared_ptr<Shared>& shared) {
    shared->work();
    std::lock_guard<std::mutex> held(shared->lock);
    --shared->tasks;
    shared->changed.notify_all();
  }

  // The verdict of a scene that has a file, once it is there (built here if no thread took it).
  SceneVerdict take(const std::string& name) {
    std::unique_lock<std::mutex> held(lock);
    const auto job = std::find(names.begin(), names.end(), name);
    if (job == names.end()) {
      held.unlock();
      return checkOneScene(root, name, platform);
    }
    const std::size_t i = static_cast<std::size_t>(job - names.begin());
    if (i >= next) {  // not begun: no thread waits on it
      names[i].clear();
      held.unlock();
      return checkOneScene(root, name, platform);
    }
    changed.wait(held, [&] { return verdicts[i].done; });
    return std::move(verdicts[i]);
  }
};

std::size_t threadsFor() {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return std::clamp(cores, 1u, 8u);
}

SceneChainCheck::SceneChainCheck(const std::string& assetsRoot, std::vector<std::string> starts, Platform* platform)
    : shared_(std::make_shared<Shared>()), starts_(std::move(starts)) {
  Shared& s = *shared_;
  s.root = assetsRoot;
  s.platform = platform;
  // What the threads read of the platform and of the registry of types is made here, on the
  // caller's thread, before they start.
  if (platform) platform->imageDecoder();
  TypeRegistry::get().find(std::string());
#ifdef __EMSCRIPTEN__
  // A page has no threads to give it: there errors() builds the chain's scenes one by one.
  s.list();
#else
  // The jobs are listed here, so that the first thread to come takes the largest at once.
  const std::size_t n = std::min(s.list(), threadsFor());
  StartTimes::mark("check: listed");
  threaded_ = true;
  s.tasks = n;
  for (std::size_t i = 0; i < n; ++i) SceneLibraryThreads::run([shared = shared_] { Shared::task(shared); });
#endif
}

bool SceneChainCheck::ready() const {
  if (!threaded_) return true;  // errors() builds them, there and then
  Shared& s = *shared_;
  std::lock_guard<std::mutex> held(s.lock);
  std::vector<std::string> queue = starts_;
  std::set<std::string> seen(queue.begin(), queue.end());
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const auto job = std::find(s.names.begin(), s.names.end(), queue[i]);
    if (job == s.names.end()) continue;  // missing (or built by errors() itself)
    const SceneVerdict& v = s.verdicts[static_cast<std::size_t>(job - s.names.begin())];
    if (!v.done) return false;
    for (const NamedScene& n : v.named)
      if (seen.insert(n.scene).second) queue.push_back(n.scene);
  }
  return true;
}

SceneChainCheck::~SceneChainCheck() {
  StartTimes::mark("check: ending");
  std::unique_lock<std::mutex> held(shared_->lock);
  shared_->stop = true;
  shared_->changed.wait(held, [&] { return shared_->tasks == 0; });
  StartTimes::mark("check: ended");
}

std::vector<std::string> SceneChainCheck::errors() {
  std::vector<std::string> errors;
  std::vector<std::string> queue = starts_;
  std::map<std::string, std::string> namedBy;  // scene -> where the first scene to name it does
  for (const std::string& s : starts_) namedBy[s] = "";
  World probe(nullptr, false);
  SceneLibrary& lib = probe.service<SceneLibrary>();
  lib.install(shared_->root);
  for (size_t i = 0; i < queue.size(); ++i) {
    const std::string name = queue[i];
    if (!lib.exists(name)) {
      const std::string& by = namedBy[name];
      errors.push_back("the scene \"" + name + "\" is missing (scenes/" + name + ".json" +
                       (by.empty() ? std::string(")") : "; " + by + " names it)"));
      continue;
    }
    SceneVerdict v = shared_->take(name);
    for (const std::string& line : v.substituted) Log::error(line);
    errors.insert(errors.end(), v.errors.begin(), v.errors.end());
    for (const NamedScene& n : v.named)
      if (namedBy.emplace(n.scene, "scenes/" + name + ".json: " + n.where).second) queue.push_back(n.scene);
  }
  {
    std::lock_guard<std::mutex> held(shared_->lock);
    shared_->stop = true;  // scenes the chain does not reach need no check
  }
  return errors;
}

std::vector<std::string> checkSceneChain(const std::string& assetsRoot, const std::vector<std::string>& starts,
                                         Platform* platform) {
  return SceneChainCheck(assetsRoot, starts, platform).errors();
}

std::vector<std::string> checkScenes(const std::string& assetsRoot, int& scenesChecked, Platform* platform) {
  std::vector<std::string> errors;
  scenesChecked = 0;
  std::error_code ec;
  if (!fs::is_directory(fs::path(assetsRoot) / "scenes", ec)) {
    errors.push_back(assetsRoot + ": no scenes folder");
    return errors;
  }
  World probe(platform);
  SceneLibrary& lib = probe.service<SceneLibrary>();
  lib.install(assetsRoot);
  // Files whose names cannot be scene names are reported rather than skipped in silence.
  for (auto it = fs::directory_iterator(fs::path(assetsRoot) / "scenes", ec); !ec && it != fs::directory_iterator();
       it.increment(ec))
    if (it->path().extension() == ".json" && !lib.exists(it->path().stem().string()))
      errors.push_back("scenes/" + it->path().filename().string() + ": not a loadable scene file name");
  for (const std::string& name : lib.names()) {
    ++scenesChecked;
    const std::string shown = "scenes/" + name + ".json";
    // One world per scene so that one scene cannot hide another's error.
    bool built = false;
    {
      World w(platform);
      SceneLibrary& l = w.service<SceneLibrary>();
      l.install(assetsRoot);
      l.setPlaceholders(false);  // a check reports every missing or damaged file
      w.beginBuild();
      built = l.build(name, errors);
      // Every scene a button or a popup names is there: a missing one would strand the player.
      if (built)
        for (const NamedScene& n : namedScenes(w))
          if (!lib.exists(n.scene)) errors.push_back(shown + ": " + n.where + ": no scene named \"" + n.scene + "\"");
      for (Object* r : w.roots()) w.destroyImmediate(*r);
      w.endBuild();
    }
    // The scene's start-up and first frame, as the game runs them, so that what the behaviours
    // check of their own scene ("needs a Button") is reported here too.
    if (built && platform) {
      MemoryLog log;
      std::vector<std::string> said;
      {
        World w(platform);
        Runner runner(w, *platform);
        SceneLibrary& l = w.service<SceneLibrary>();
        l.install(assetsRoot);
        if (w.loadSceneNow(name)) runner.tick();
        for (Object* r : w.roots()) w.destroyImmediate(*r);
      }
      for (const LogEntry& e : log.entries())
        if (e.level == LogLevel::Error)
          errors.push_back(shown + ": on start: " + e.text + (e.hasContext ? " [" + e.context + "]" : ""));
    }
  }
  return errors;
}

}  // namespace engine
