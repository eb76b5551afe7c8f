// The art kinds that scenes use, registered with AssetKinds: textures, sprites and fonts from
// files; materials, meshes and sprites declared by a scene; the sorting layers of a scene.
#include <cmath>
#include <cstring>

#include "engine/core/FileInput.h"
#include "engine/data/AssetKinds.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/DeclarationReader.h"
#include "engine/data/FieldValue.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace engine {
using nlohmann::json;

namespace {

// The match is by exact case: "art/car.svg" passes and "art/car.SVG" does not. A path without a
// dot gives an empty extension and is refused.
bool isArt(const std::string& path) {
  auto dot = path.rfind('.');
  std::string ext = dot == std::string::npos ? "" : path.substr(dot);
  return ext == ".svg" || ext == ".png";
}

std::shared_ptr<Asset> loadTexture(const AssetRequest& r, std::string& error) {
  if (!isArt(r.path)) {
    error = "art is .svg or .png";
    return nullptr;
  }
  if (r.width > 0 && r.path.size() >= 4 && r.path.compare(r.path.size() - 4, 4, ".png") == 0) {
    error = "a raster size (@WxH) is for .svg art only";
    return nullptr;
  }
  std::string why;
  // A scratch request may run off the game's thread, so it takes the unshared path and keeps clear
  // of the process-wide texture cache.
  auto t = r.scratch ? Texture::loadUnshared(r.images, r.file, r.width, r.height, why)
                     : Texture::load(r.images, r.file, r.width, r.height, why);
  if (!t) error = "the image could not be decoded (" + why + ")";
  return t;
}

// At the asked raster size, so that what stands in covers what the art would have covered.
std::shared_ptr<Asset> placeholderTexture(const AssetRequest& r) { return Texture::makePlaceholder(r.width, r.height); }

// Named by the reference, as loadSprite names a real one, so the name does not depend on whether
// the file could be read.
std::shared_ptr<Asset> placeholderSprite(const AssetRequest& r) {
  auto s = Sprite::create(Texture::makePlaceholder(r.width, r.height));
  s->name = r.ref;
  return s;
}

std::shared_ptr<Asset> loadSprite(const AssetRequest& r, std::string& error) {
  // Going through loadTexture gives sprites the same rules on extensions and raster sizes as
  // textures. When it fails it has already set the error, so a null result just passes on.
  auto t = std::dynamic_pointer_cast<Texture>(loadTexture(r, error));
  if (!t) return nullptr;
  auto s = Sprite::create(t);
  s->name = r.ref;
  return s;
}

// TrueType ("\0\1\0\0", "true") or OpenType ("OTTO") by the first four bytes.
std::shared_ptr<Asset> loadFont(const AssetRequest& r, std::string& error) {
  std::string magic;
  // The lengths are explicit because the first signature contains zero bytes, at which a C string
  // comparison would stop. The size test comes first so that a file of fewer than four bytes is
  // never compared.
  if (!readFileStart(r.file, magic, 4) || magic.size() < 4 ||
      (std::memcmp(magic.data(), "\0\1\0\0", 4) != 0 && std::memcmp(magic.data(), "OTTO", 4) != 0 &&
       std::memcmp(magic.data(), "true", 4) != 0)) {
    error = "not a TrueType or OpenType font";
    return nullptr;
  }
  return Font::load(r.file);
}

std::shared_ptr<Asset> declareMaterial(const json& body, DeclarationContext& ctx) {
  DeclarationReader rd(body, ctx);
  if (!rd.keys({"textures", "color"})) return nullptr;
  auto m = Material::create();
  // A bad colour does not return at once: the reader remembers the failure, the textures are still
  // checked and can report their own errors, and the last line then refuses the material.
  if (rd.has("color")) rd.color("color", m->color);
  if (rd.has("textures")) {
    const json& tex = body["textures"];
    if (!tex.is_object()) {
      ctx.error("textures", "expected an object of property names to textures");
      return nullptr;
    }
    for (auto& [prop, ref] : tex.items()) {
      // Set by ctx.asset: it separates a null reference, which is allowed, from one that failed
      // and has already been reported.
      bool ok;
      auto t = std::dynamic_pointer_cast<Texture>(ctx.asset(ref, typeid(Texture), "textures." + prop, ok));
      if (!ok) return nullptr;
      // A null in the scene still declares the property: {"_MainTex": null} adds the name without
      // a texture.
      if (t)
        m->setTexture(prop, t);
      else
        m->addProperty(prop);
    }
  }
  return rd.ok() ? m : nullptr;
}

// {"quad": [w, h], "uv": [u0, v0, u1, v1]} or {"vertices": [[x,y,z]...], "uv": [[u,v]...], "triangles": [...]}.
std::shared_ptr<Asset> declareMesh(const json& body, DeclarationContext& ctx) {
  DeclarationReader rd(body, ctx);
  if (!rd.keys({"quad", "uv", "vertices", "triangles"})) return nullptr;
  if (rd.has("quad")) {
    // "uv" is the one key that both forms share, and it differs between them: four numbers for a
    // quad, a list of pairs for a mesh with its own vertices.
    if (rd.has("vertices") || rd.has("triangles")) {
      ctx.error("quad", "a quad has no vertices or triangles of its own");
      return nullptr;
    }
    float wh[2];
    if (!rd.numbers("quad", 2, wh)) return nullptr;
    if (!(wh[0] > 0 && wh[1] > 0)) {
      ctx.error("quad", "width and height must be above 0");
      return nullptr;
    }
    auto m = Mesh::quad(wh[0], wh[1]);
    if (rd.has("uv")) {
      float uv[4];
      if (!rd.numbers("uv", 4, uv)) return nullptr;
      // Two opposite corners become four, going round the quad: [0, 0, 0.5, 1] gives (0,0),
      // (0.5,0), (0.5,1), (0,1). The order has to match that of the vertices Mesh::quad makes.
      m->uv = {{uv[0], uv[1]}, {uv[2], uv[1]}, {uv[2], uv[3]}, {uv[0], uv[3]}};
    }
    return m;
  }
  if (!rd.has("vertices") || !rd.has("triangles")) {
    ctx.error("", "a mesh is a \"quad\" or has \"vertices\" and \"triangles\"");
    return nullptr;
  }
  auto m = std::make_shared<Mesh>();
  const json& vs = body["vertices"];
  const json& ts = body["triangles"];
  const json* uvs = rd.has("uv") ? &body["uv"] : nullptr;
  // From here on `good` gates every loop: the first bad element stops the reading, and a single
  // message after the loops covers all the cases. Seven triangle indices fail already here, as 7 %
  // 3 is 1.
  bool good = vs.is_array() && ts.is_array() && ts.size() % 3 == 0 && (!uvs || uvs->is_array());
  // Through the checked readers: a double beyond float range must not be narrowed blindly.
  FieldInfo v3, v2;
  // Only the kind is filled in, as these stand for no real field; it tells readPlainValue which
  // form to expect.
  v3.kind = FieldKind::Vec3;
  v2.kind = FieldKind::Vec2;
  for (size_t i = 0; good && i < vs.size(); ++i) {
    Vec3 p;
    good = readPlainValue(v3, &p, vs[i]).empty();
    if (good) m->vertices.push_back(p);
  }
  for (size_t i = 0; good && uvs && i < uvs->size(); ++i) {
    Vec2 p;
    good = readPlainValue(v2, &p, (*uvs)[i]).empty();
    if (good) m->uv.push_back(p);
  }
  for (size_t i = 0; good && i < ts.size(); ++i) {
    // The range is tested in 64 bits before the cast to int, so 4294967296 is refused rather than
    // turned into 0. This bound does not look at the number of vertices; the mesh as a whole is
    // left to valid() below.
    good = ts[i].is_number_integer() && ts[i].get<std::int64_t>() >= 0 && ts[i].get<std::int64_t>() < (1 << 30);
    if (good) m->triangles.push_back(static_cast<int>(ts[i].get<std::int64_t>()));
  }
  if (!good || !m->valid()) {
    ctx.error("", "vertices are [x, y, z], uv [u, v] (one per vertex), triangles three vertex indices each, in range");
    return nullptr;
  }
  return m;
}

// {"texture": "art/x.svg@WxH", "pixelsPerUnit": 100, "pivot": [0.5, 0.5], "rect": [x, y, w, h]}
std::shared_ptr<Asset> declareSprite(const json& body, DeclarationContext& ctx) {
  DeclarationReader rd(body, ctx);
  if (!rd.keys({"texture", "pixelsPerUnit", "pivot", "rect"})) return nullptr;
  if (!rd.has("texture")) {
    ctx.error("texture", "a sprite needs a texture");
    return nullptr;
  }
  bool ok;
  auto t = std::dynamic_pointer_cast<Texture>(ctx.asset(body["texture"], typeid(Texture), "texture", ok));
  if (!ok) return nullptr;
  // A null reference counts as ok for ctx.asset, and a material accepts one, but a sprite cannot
  // be made without a texture.
  if (!t) {
    ctx.error("texture", "a sprite needs a texture");
    return nullptr;
  }
  auto s = Sprite::create(t);
  // The message here is for a number that was read but is zero or negative. If number() itself
  // fails, the condition is false and the reader's own failure refuses the sprite at the end.
  // Without the key the sprite keeps its default.
  if (rd.has("pixelsPerUnit") && rd.number("pixelsPerUnit", s->pixelsPerUnit) && !(s->pixelsPerUnit > 0)) {
    ctx.error("pixelsPerUnit", "must be above 0");
    return nullptr;
  }
  if (rd.has("pivot")) rd.vec2("pivot", s->pivot);
  // A placeholder does not have the art's size: it stands in whole.
  if (rd.has("rect") && !t->placeholder) {
    float r[4];
    if (!rd.numbers("rect", 4, r)) return nullptr;
    // Converting a float that int cannot hold is undefined, hence the bound first. The test is
    // written as a negation so that a NaN would fail it too.
    for (float v : r)
      if (!(v >= 0 && v <= 1e6f)) {  // checked before the conversion to int
        ctx.error("rect", "texel coordinates from 0 to 1000000");
        return nullptr;
      }
    // Fractions are dropped, so a width of 0.5 becomes 0 and is refused by the next test.
    RectI rect{static_cast<int>(r[0]), static_cast<int>(r[1]), static_cast<int>(r[2]), static_cast<int>(r[3])};
    // The size is subtracted from the texture's rather than added to the position: in a texture
    // 256 wide, a rectangle 64 wide may start at x = 192 at most. A rectangle wider than the
    // texture makes the limit negative, so no x passes.
    if (rect.x < 0 || rect.y < 0 || rect.w <= 0 || rect.h <= 0 || rect.x > t->width() - rect.w ||
        rect.y > t->height() - rect.h) {
      ctx.error("rect", "the rectangle must lie inside the " + std::to_string(t->width()) + "x" +
                            std::to_string(t->height()) + " texture");
      return nullptr;
    }
    s->rect = rect;
  }
  return rd.ok() ? s : nullptr;
}

// [{"name": "Drag", "order": 10}, ...]
std::function<void(World&)> sortingLayers(const json& body, DeclarationContext& ctx) {
  if (!body.is_array()) {
    ctx.error("", "expected an array of {\"name\", \"order\"}");
    return {};
  }
  std::vector<std::pair<std::string, int>> layers;
  for (size_t i = 0; i < body.size(); ++i) {
    const json& l = body[i];
    std::string where = "[" + std::to_string(i) + "]";
    // The order of the tests matters: each value's type is known before get() is called on it.
    // With both keys found, a size of 2 means there is no other key, so even the "//" that
    // DeclarationReader allows is refused here. The bounds on the order also make the cast to int
    // below exact.
    if (!l.is_object() || !l.contains("name") || !l["name"].is_string() || l["name"].get<std::string>().empty() ||
        !l.contains("order") || !l["order"].is_number_integer() || l.size() != 2 ||
        l["order"].get<std::int64_t>() < -100000 || l["order"].get<std::int64_t>() > 100000) {
      ctx.error(where, "a sorting layer is {\"name\": string, \"order\": whole number}");
      return {};
    }
    layers.emplace_back(l["name"].get<std::string>(), static_cast<int>(l["order"].get<std::int64_t>()));
  }
  // The layers are captured by value because this runs later, once the scene has loaded, when the
  // local list is gone. One bad entry returns an empty function above, so a section is applied
  // whole or not at all.
  return [layers](World& world) {
    for (auto& [n, o] : layers) SortingLayers::of(world).add(n, o);
  };
}

}  // namespace

// Each loader is added before its placeholder, since setPlaceholder works on a type that is
// already registered. Sprites are registered twice, as files and as a declared section; materials
// and meshes get no file loader here, only a section.
void registerRenderAssetKinds() {
  AssetKinds::addLoader(typeid(Texture), "Texture", {".svg", ".png"}, loadTexture);
  AssetKinds::addLoader(typeid(Sprite), "Sprite", {".svg", ".png"}, loadSprite);
  AssetKinds::addLoader(typeid(Font), "Font", {".ttf", ".otf"}, loadFont);
  AssetKinds::setPlaceholder(typeid(Texture), placeholderTexture);
  AssetKinds::setPlaceholder(typeid(Sprite), placeholderSprite);
  AssetKinds::setPlaceholder(typeid(Font), [](const AssetRequest&) -> std::shared_ptr<Asset> { return Font::makePlaceholder(); });
  AssetKinds::addDeclarations("materials", typeid(Material), "Material",
                              "{\"textures\": {\"_MainTex\": texture or null}, \"color\": [r, g, b, a]}; one instance per scene",
                              declareMaterial);
  AssetKinds::addDeclarations("meshes", typeid(Mesh), "Mesh",
                              "{\"quad\": [w, h], \"uv\": [u0, v0, u1, v1]} or {\"vertices\", \"uv\", \"triangles\"}",
                              declareMesh);
  AssetKinds::addDeclarations("sprites", typeid(Sprite), "Sprite",
                              "{\"texture\": art, \"pixelsPerUnit\": 100, \"pivot\": [x, y], \"rect\": [x, y, w, h]}",
                              declareSprite);
  AssetKinds::addSetting("sortingLayers", "[{\"name\": \"Drag\", \"order\": 10}, ...]: drawing order of sorting layers",
                         sortingLayers);
}

}  // namespace engine
