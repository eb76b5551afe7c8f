// Warnings the game's own scenes give on every run, which a test that loads them allows.
#pragma once

namespace testkit {

/// Every canvas of the workshop is set up to connect its strokes over a custom mesh and says so
/// once when it starts (a settings warning, not a fault).
inline constexpr const char* kCanvasStrokeWarning = "Custom mesh used, but connectBrushStokes is enabled";

}  // namespace testkit
