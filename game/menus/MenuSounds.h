// Small helpers shared by the menus: the click sound on a button's object, the Button
// component of an object switched on or off.
#pragma once

namespace engine {
class Object;
}

namespace menus {

/// Plays the audio source on `o`, if it has one (a button without a sound stays silent).
void playSound(engine::Object* o);
/// Enables or disables the Button component of `o` (nothing when it has none).
void setButtonEnabled(engine::Object* o, bool on);

}  // namespace menus
