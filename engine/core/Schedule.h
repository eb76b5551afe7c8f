// The frame's schedule: every moment of a frame is a named slot, and this is the one place
// their order is written. The World runs its own steps in the slots marked (world); services
// and components add hooks to the others by name (World::addHook), and the hooks of one slot
// run in the order they were added.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

enum class FrameSlot : std::uint8_t {
  InputRecord,      ///< an input recorder counts the frame before its events arrive
  InputReplay,      ///< a replay in a window feeds the recorded events of this frame
  InputEvents,      ///< the platform's events into Input
  Focus,            ///< keys and pads move and press the focus; the virtual pointer takes the mouse
  Physics,          ///< collider sync, the physics step, trigger enter/exit
  UiPointer,        ///< the UI event system: presses on UI elements first
  WorldPointer,     ///< presses on 2D colliders that no UI element took
  Starts,           ///< (world) onStart of behaviours due
  Behaviours,       ///< (world) onFrame
  AfterBehaviours,  ///< services that follow what onFrame did (listener volume, ...)
  Routines,         ///< (world) waiting routines and delayed calls
  Tweens,           ///< the tween engine
  EndOfFrame,       ///< (world) deferred destroys, then a requested scene load
  RenderWorld,      ///< the world and the UI drawn
  GuiPass,          ///< (world) onGui
  RenderGui,        ///< what the GUI pass queued drawn
  Present,          ///< the picture shown
};

/// The frame, in order.
inline constexpr FrameSlot kFrameOrder[] = {
    FrameSlot::InputRecord, FrameSlot::InputReplay, FrameSlot::InputEvents, FrameSlot::Focus,
    FrameSlot::Physics,     FrameSlot::UiPointer,   FrameSlot::WorldPointer, FrameSlot::Starts,     FrameSlot::Behaviours,
    FrameSlot::AfterBehaviours, FrameSlot::Routines, FrameSlot::Tweens,     FrameSlot::EndOfFrame,
    FrameSlot::RenderWorld, FrameSlot::GuiPass,     FrameSlot::RenderGui,   FrameSlot::Present,
};
inline constexpr std::size_t kFrameSlotCount = sizeof(kFrameOrder) / sizeof(kFrameOrder[0]);

/// A hook's place inside its slot: lower runs first, and hooks of one place run in the order
/// they were added, so a hook whose place matters says so here rather than relying on who was
/// made first.
enum class HookOrder : int {
  Platform = -100,  ///< InputEvents: the platform's events come into Input before anyone reads them
  Default = 0,
  Cover = 100,      ///< after the rest of its slot: what covers the whole screen (a full-screen ad)
};

/// The slot's name as written above ("UiPointer").
const char* frameSlotName(FrameSlot slot);

}  // namespace engine
