// stb_vorbis's own code, compiled once here (Debian ships it as a header that carries the
// implementation). Its warnings are its own: this file is built without ours.
#include "engine/platform/sdl/StbVorbisOptions.h"
#include <stb_vorbis.h>
