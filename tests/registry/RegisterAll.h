// Every component type of the program, as the app registers them at start.
#pragma once

namespace registry {
void registerAll();
}
