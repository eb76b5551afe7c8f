#include "engine/data/SceneLibrary.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/FileInput.h"
#include "engine/core/Log.h"
#include "engine/data/AssetCache.h"
#include "engine/data/SafePath.h"
#include "engine/data/SceneLoader.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Runner.h"
#include "engine/render/ArtPrefetch.h"
#include "engine/render/ImageDecoder.h"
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

bool readTextFile(const std::string& path, std::string& out) { return readWholeFile(path, out); }

void SceneLibrary::install(const std::string& assetsRoot) {
  root_ = assetsRoot;
  world_.service<AssetCache>().setRoot(assetsRoot);
  world_.setSceneProvider([this](const std::string& name) { return exists(name); },
                          [this](World&, const std::string& name) {
                            std::vector<std::string> errors;
                            bool ok = build(name, errors);
                            for (auto& e : errors) Log::error(e);
                            lastErrors_ = ok ? std::vector<std::string>{} : std::move(errors);
                            return ok;
                          });
}

std::string SceneLibrary::fileOf(const std::string& name, std::string& error) const {
  if (!validSceneName(name, error)) return {};
  std::string file;
  if (!resolveUnderRoot(root_, "scenes/" + name + ".json", file, error)) return {};
  return file;
}

bool SceneLibrary::exists(const std::string& name) const {
  std::string error;
  std::string file = fileOf(name, error);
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
  if (!readTextFile(file, text)) {
    errors.push_back(shown + ": cannot read the file");
    return false;
  }
  SceneLoader loader(world_, &world_.service<AssetCache>());
  loader.setPlaceholders(placeholders_);
  bool ok = loader.load(text, shown);
  errors.insert(errors.end(), loader.errors().begin(), loader.errors().end());
  if (ok && readiesPlay_) {
    decodeSounds();
    prepareArt();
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

// The asset references of the objects a scene starts active (inactive objects and everything
// under them left out), with "#name" references followed into the scene's declarations.
void activeRefs(const nlohmann::json& scene, std::vector<std::string>& out) {
  auto declared = [&](const std::string& name) -> const nlohmann::json* {
    for (const char* section : {"sprites", "materials"})
      if (auto s = scene.find(section); s != scene.end() && s->is_object())
        if (auto d = s->find(name); d != s->end()) return &*d;
    return nullptr;
  };
  auto take = [&](const std::string& ref) {
    if (ref.size() > 1 && ref[0] == '#') {
      if (const nlohmann::json* d = declared(ref.substr(1))) forEachString(*d, [&](const std::string& r) { out.push_back(r); });
    } else {
      out.push_back(ref);
    }
  };
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& objects) {
    if (!objects.is_array()) return;
    for (const auto& o : objects) {
      if (!o.is_object()) continue;
      if (auto a = o.find("active"); a != o.end() && a->is_boolean() && !a->get<bool>()) continue;
      if (auto c = o.find("components"); c != o.end()) forEachString(*c, take);
      if (auto ch = o.find("children"); ch != o.end()) walk(*ch);
    }
  };
  if (auto o = scene.find("objects"); o != scene.end()) walk(*o);
}

// The pending textures that the active renderers of the world draw in its first frame.
std::vector<std::shared_ptr<Texture>> drawnArt(World& world) {
  std::vector<std::shared_ptr<Texture>> out;
  auto add = [&](const AssetRef<Texture>& t) {
    if (t && t->pendingDecode() && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  };
  auto addSprite = [&](const AssetRef<Sprite>& s) {
    if (s) add(s->texture);
  };
  for (Object* o : world.allObjects()) {
    if (o->destroyRequested() || !o->activeInHierarchy()) continue;
    for (auto& c : o->components()) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (!b || !b->enabled()) continue;
      if (auto* sr = dynamic_cast<SpriteRenderer*>(b)) addSprite(sr->sprite);
      if (auto* im = dynamic_cast<Image*>(b)) addSprite(im->sprite);
      if (auto* ps = dynamic_cast<ParticleSystem*>(b)) addSprite(ps->sprite);
      if (auto* mr = dynamic_cast<MeshRenderer*>(b); mr && mr->material)
        for (const std::string& prop : mr->material->propertyNames()) add(mr->material->getTexture(prop));
    }
  }
  return out;
}

}  // namespace

int SceneLibrary::prefetchArt(const std::string& name) {
  Platform* p = world_.platform();
  if (!drawsArt(world_)) return 0;
  std::shared_ptr<ImageDecoder> decoder = p->imageDecoder()->weak_from_this().lock();
  std::string error, text;
  const std::string file = fileOf(name, error);
  if (!decoder || file.empty() || !readTextFile(file, text)) return 0;
  nlohmann::json scene;
  if (!SceneLoader::parse(text, scene)) return 0;  // its load reports it
  int handed = 0;
  std::vector<std::string> refs;
  activeRefs(scene, refs);
  for (const std::string& ref : refs) {
    std::string path, art, why;
    int w = 0, h = 0;
    if (ref.size() < 5 || ref.find(".svg") == std::string::npos || !AssetCache::splitRef(ref, path, w, h, why) ||
        path.size() < 4 || path.compare(path.size() - 4, 4, ".svg") != 0 || !resolveUnderRoot(root_, path, art, why))
      continue;
    // Art already drawn (an earlier scene's) or already handed over needs nothing.
    if (!Texture::needsArt(art, w, h) || ArtPrefetch::has(art, w, h)) continue;
    if (ArtPrefetch::add(decoder, art, w, h)) ++handed;
  }
  return handed;
}

void SceneLibrary::prepareArt() {
  // What the first frame draws (art that comes later, with an object switched on, is decoded
  // then, as it is drawn: decoding all of it here would keep every car's art in memory).
  if (drawsArt(world_))
    Texture::prepare(drawnArt(world_));
  // What was handed over and not asked for by this scene is not kept.
  ArtPrefetch::forget();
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

std::vector<std::string> checkSceneChain(const std::string& assetsRoot, const std::vector<std::string>& starts,
                                         Platform* platform) {
  std::vector<std::string> errors;
  std::vector<std::string> queue = starts;
  std::map<std::string, std::string> namedBy;  // scene -> where the first scene to name it does
  for (const std::string& s : starts) namedBy[s] = "";
  for (size_t i = 0; i < queue.size(); ++i) {
    const std::string name = queue[i];
    World w(platform);
    SceneLibrary& lib = w.service<SceneLibrary>();
    lib.install(assetsRoot);
    // Only whether it loads: the game decodes its art and sounds when it enters the scene.
    lib.setReadiesPlay(false);
    if (!lib.exists(name)) {
      const std::string& by = namedBy[name];
      errors.push_back("the scene \"" + name + "\" is missing (scenes/" + name + ".json" +
                       (by.empty() ? std::string(")") : "; " + by + " names it)"));
      continue;
    }
    w.beginBuild();
    if (lib.build(name, errors))
      for (const NamedScene& n : namedScenes(w))
        if (namedBy.emplace(n.scene, "scenes/" + name + ".json: " + n.where).second) queue.push_back(n.scene);
    for (Object* r : w.roots()) w.destroyImmediate(*r);
    w.endBuild();
  }
  return errors;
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
