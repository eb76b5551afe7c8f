// Everything of the engine that scenes can name: every engine module's component types and the
// asset kinds the scene loader knows. The app calls it once at start (with the game modules'
// register functions); calling it again does nothing.
#pragma once

namespace engine {
class TypeRegistry;
void registerEngineTypes(TypeRegistry& registry);
/// The asset loaders, declarations and scene settings of engine/data.
void registerRenderAssetKinds();
void registerAudioAssetKinds();
}  // namespace engine
