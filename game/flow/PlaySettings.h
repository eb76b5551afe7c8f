// The grown-ups' play settings, kept in the preferences: scanning and its pace, whether a tool
// pressed by key works while the key is held or from one press to the next, reduced motion, and
// hints told apart by shape and motion as well as by colour. Read where they are used; apply()
// hands the focus its part.
#pragma once

namespace engine {
class World;
}

namespace PlaySettings {

/// Preference keys.
inline constexpr const char* kScanning = "ScanningPace";  ///< 0 off, 1 slow, 2 medium, 3 fast
inline constexpr const char* kToolToggles = "ToolPressToggles";
inline constexpr const char* kReducedMotion = "ReducedMotion";
inline constexpr const char* kHintShapes = "HintShapes";

/// The scanning pace (0 off .. 3 fast), clamped.
int scanningPace(engine::World& world);
/// Seconds per step of a pace (0 for off).
float scanSeconds(int pace);
bool toolPressToggles(engine::World& world);
bool reducedMotion(engine::World& world);
bool hintShapes(engine::World& world);

/// Stores a setting and applies it at once.
void set(engine::World& world, const char* key, int value);
/// Gives the focus the scanning pace and the motion setting, and the tweens the motion setting
/// (no springing or overshooting entries); the praise reads it where it plays.
void apply(engine::World& world);

}  // namespace PlaySettings
