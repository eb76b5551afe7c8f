#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"

namespace engine {

ENGINE_COMPONENT(ParticleSystem, Behaviour)

namespace {

// Storage made for a system's particles at its load is for at most this many (more, if it
// emits more, as it needs).
constexpr int kReservedParticles = 1000;

/// The live particle systems of a world, handed to the renderer as world draw items.
class ParticleSystems : public Service {
 public:
  explicit ParticleSystems(World& world) {
    live.reserve(32);
    spare.reserve(16);
    // Made before this service, the renderer outlives it; the provider goes with this service.
    Renderer& renderer = world.service<Renderer>();
    provider_ = renderer.addWorldProvider([this, w = &world, r = &renderer](std::vector<DrawItem>& out) {
      SortingLayers& layers = SortingLayers::of(*w);
      for (ParticleSystem* ps : live) {
        if (ps->particles().empty()) continue;
        out.push_back({layers.order(ps->sortingLayerName), ps->sortingOrder, r->objectRank(ps->object()) | 0xfffff,
                       ps, &draw});
      }
    });
  }
  static void draw(Renderer& r, const void* src) {
    const auto& ps = *static_cast<const ParticleSystem*>(src);
    Texture* tex = nullptr;
    Vec2 uv0{0, 0}, uv1{1, 1};
    Vec2 aspect{1, 1};
    if (const Sprite* s = ps.sprite.get()) {
      tex = s->texture.get();
      if (tex && tex->width() > 0 && tex->height() > 0) {
        uv0 = {static_cast<float>(s->rect.x) / tex->width(), static_cast<float>(s->rect.y) / tex->height()};
        uv1 = {static_cast<float>(s->rect.x + s->rect.w) / tex->width(), static_cast<float>(s->rect.y + s->rect.h) / tex->height()};
      }
      Vec2 sz = s->size();
      float m = std::max(sz.x, sz.y);
      if (m > 0) aspect = {sz.x / m, sz.y / m};
    }
    const Vec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    for (const Particle& p : ps.particles()) {
      const float hx = p.size * aspect.x * 0.5f, hy = p.size * aspect.y * 0.5f;
      const Vec3 c = p.position;
      const Vec3 pts[4] = {{c.x - hx, c.y - hy, c.z}, {c.x + hx, c.y - hy, c.z}, {c.x + hx, c.y + hy, c.z}, {c.x - hx, c.y + hy, c.z}};
      r.drawWorldQuad(pts, uvs, tex, p.color);
    }
  }
  std::vector<ParticleSystem*> live;
  /// The storage of systems that went away, for the next ones (copies of an effect come and go).
  std::vector<std::vector<Particle>> spare;

 private:
  Registration provider_;
};

}  // namespace

std::size_t ParticleSystem::peakParticles() const {
  if (!(startLifetime > 0) || maxParticles <= 0) return 0;
  const double life = startLifetime;
  const double bursts = looping && duration > 0 ? std::floor(life / duration) + 1 : 1;
  const double peak = bursts * std::max(burstCount, 0) + std::ceil(std::max(0.0f, rateOverTime) * life) + 1;
  return static_cast<std::size_t>(std::min<double>(peak, std::min(maxParticles, kReservedParticles)));
}

void ParticleSystem::makeRoom() {
  // Room for every particle it may hold, once: a burst never grows the storage mid-frame. The
  // storage of a system that went away serves when it is big enough.
  const std::size_t room = peakParticles();
  if (particles_.capacity() >= room) return;
  auto& spare = world().service<ParticleSystems>().spare;
  for (auto it = spare.begin(); it != spare.end(); ++it)
    if (it->capacity() >= room) {
      particles_.swap(*it);
      particles_.clear();
      spare.erase(it);
      return;
    }
  particles_.reserve(room);
}

void ParticleSystem::onBuilt() {
  // Made with the scene (or the copy), so that switching it on in play takes nothing.
  if (object().world()) makeRoom();
}

ParticleSystem::~ParticleSystem() {
  World* w = attached() ? object().world() : nullptr;
  if (!w || particles_.capacity() == 0) return;
  if (auto* systems = w->findService<ParticleSystems>()) {
    particles_.clear();
    if (systems->spare.size() < systems->spare.capacity()) systems->spare.push_back(std::move(particles_));
  }
}

void ParticleSystem::onEnable() {
  makeRoom();
  auto& systems = world().service<ParticleSystems>();
  systems.live.push_back(this);
  listed_ = Registration([s = &systems, this] { s->live.erase(std::remove(s->live.begin(), s->live.end(), this), s->live.end()); });
  if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
  // Ending emission matters here too: play() on the next enable would return early if emitting_
  // were still set.
  clear();
  listed_.end();
}

void ParticleSystem::play() {
  played_ = true;
  stopped_ = false;
  if (emitting_) return;
  emitting_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  emit(burstCount);
}

void ParticleSystem::stop() {
  emitting_ = false;
  stopped_ = true;
}

void ParticleSystem::clear() {
  stop();
  particles_.clear();
}

void ParticleSystem::emit(int count) {
  if (!attached()) return;
  // The cap is checked before each spawn; what exceeds it is lost, not emitted later.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) spawn();
}

namespace {

Color tinted(Color c, Color t) { return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a}; }

}  // namespace

void ParticleSystem::spawn() {
  if (startLifetime <= 0) return;
  const Transform& t = transform();
  const float spread = std::clamp(spreadAngle, 0.0f, 360.0f);
  const float deg = t.rotation() + 90 + random_.range(-spread * 0.5f, spread * 0.5f);
  const float a = deg * kDeg2Rad;
  Particle p;
  p.position = t.position();
  p.velocity = Vec3{std::cos(a), std::sin(a), 0} * startSpeed;
  p.lifetime = startLifetime;
  p.size = startSize;
  if (!palette.empty()) p.tint = palette[static_cast<size_t>(random_.range(0, static_cast<int>(palette.size())))];
  p.color = tinted(startColor, p.tint);
  particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
  for (Particle& p : particles_) p.age += dt;
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  for (Particle& p : particles_) {
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    const float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.size = startSize + (endSize - startSize) * k;
    p.color = tinted(Color::lerp(startColor, endColor, k), p.tint);
  }
}

void ParticleSystem::onFrame() {
  const float dt = time().deltaTime;
  // Comes before emission, so new particles are first aged and moved on the next frame.
  simulate(dt);
  if (emitting_) {
    cycleTime_ += dt;
    const float len = duration > 0 ? duration : 0;
    // Continuous emission up to the end of this cycle.
    const float emitFor = looping || cycleTime_ <= len ? dt : std::max(0.0f, dt - (cycleTime_ - len));
    // If a one-shot cycle of 1 s has reached 1.04 with dt 0.1, only 0.06 s still emit. Fractions
    // carry over: at rate 10 and dt 0.016 each frame adds 0.16, so the seventh frame emits one
    // particle and keeps 0.12.
    emitDebt_ += std::max(0.0f, rateOverTime) * emitFor;
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    emit(n);
    if (cycleTime_ >= len) {
      if (looping && len > 0) {
        // Keeps the overshoot so that cycles do not drift; a frame spanning several cycles gives
        // one burst.
        cycleTime_ = std::fmod(cycleTime_, len);
        emit(burstCount);
      } else {
        emitting_ = false;
      }
    }
  }
  // played_ keeps a system that has not been started yet from destroying its object.
  if (destroyOnStop && played_ && !destroyRequested_ && !emitting_ && particles_.empty()) {
    destroyRequested_ = true;
    world().destroy(object());
  }
}

}  // namespace engine
