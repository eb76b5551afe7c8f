// The panels that a first start shows in its first frame (the ads question, the privacy
// notice): the objects that the main menu's components switch on as it starts, told to the
// scene library so that their art is asked for with the scene's own (SceneLibrary::addArtAhead).
#pragma once

/// Registers the choosers of ConcentAndPolicy and MainMenu.
void addFirstStartArt();
