// Particles emitted from the object's position: bursts and continuous emission, each particle
// moving in a cone around the object's up direction, with size and colour blended over its
// life. Simulated on scaled time in world space; drawn by the renderer among the world's
// sprites in its sorting layer and order, each particle as the sprite (or a plain square).
//
// isPlaying() is true from play() until emission has ended and the last particle has died, or
// until stop(). stop() ends emission at once; live particles finish their lives. A system with
// destroyOnStop destroys its object once it has been played and is no longer playing and has
// no particle left.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/KeptBlocks.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Registration.h"
#include "engine/render/Sprite.h"

namespace engine {

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 1;
  Color color;
  /// This particle's colour from the palette (white without one), over start and end colours.
  Color tint{1, 1, 1, 1};
};

class ParticleSystem : public Behaviour {
 public:
  AssetRef<Sprite> sprite;
  bool playOnAwake = true;
  /// Emission repeats every `duration` seconds (a burst at each start) when set.
  bool looping = false;
  float duration = 1;
  /// Particles per second while emitting.
  float rateOverTime = 10;
  /// Particles emitted at once at the start of each cycle.
  int burstCount = 0;
  float startLifetime = 1;
  /// World units per second.
  float startSpeed = 2;
  /// Full angle of the emission cone in degrees around the object's up (360: all around).
  float spreadAngle = 30;
  /// World units (the sprite's larger side is scaled to this).
  float startSize = 0.2f, endSize = 0.2f;
  Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
  /// When not empty, each particle takes one of these colours at random, multiplied into the
  /// start and end colours (confetti of many colours from one white sprite). Kept blocks hold
  /// it: an effect that is copied again and again copies its palette each time.
  std::vector<Color, KeptAllocator<Color>> palette;
  /// Downward acceleration, world units per second squared.
  float gravity = 0;
  bool destroyOnStop = false;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  /// Particles beyond this are not emitted.
  int maxParticles = 1000;

  static void reflect(Fields<ParticleSystem>& f) {
    f.field("sprite", &ParticleSystem::sprite)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("burstCount", &ParticleSystem::burstCount)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("spreadAngle", &ParticleSystem::spreadAngle)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSize", &ParticleSystem::endSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("palette", &ParticleSystem::palette)
        .field("gravity", &ParticleSystem::gravity)
        .field("destroyOnStop", &ParticleSystem::destroyOnStop)
        .field("sortingLayerName", &ParticleSystem::sortingLayerName)
        .field("sortingOrder", &ParticleSystem::sortingOrder)
        .field("maxParticles", &ParticleSystem::maxParticles);
  }

  /// Starts emitting (with the burst). While it is already emitting this does nothing.
  void play();
  /// Ends emission; live particles go on until their lifetime ends.
  void stop();
  /// Stops and removes every particle at once.
  void clear();
  bool isPlaying() const { return emitting_ || (played_ && !particles_.empty() && !stopped_); }
  bool isEmitting() const { return emitting_; }
  /// Emits count particles now, playing or not.
  void emit(int count);
  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  void onBuilt() override;
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;
  ~ParticleSystem() override;

  /// The most particles it can hold at once from its own emission (its bursts and its rate over
  /// one lifetime, within maxParticles): the room its storage is made with.
  std::size_t peakParticles() const;

 private:
  void makeRoom();
  void spawn();
  void simulate(float dt);

  std::vector<Particle> particles_;
  bool emitting_ = false;
  bool played_ = false;
  bool stopped_ = false;
  bool destroyRequested_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  // Its own generator, so particles never shift the game's random sequence.
  Random random_{0x5eed};
  Registration listed_;  // in the world's drawing list; ends with the system whatever removed it
};

}  // namespace engine
