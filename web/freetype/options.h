/* FreeType's build options for the web page's build (web/deps.sh points FT_CONFIG_OPTIONS_H
 * here): FreeType's own options, less the parts no TrueType font of the game needs. */
#include <freetype/config/ftoption.h>

/* Compressed fonts (WOFF, gzipped PCF): the game's font is a plain TrueType file. */
#undef FT_CONFIG_OPTION_USE_ZLIB
/* Variable fonts: the game's font has one fixed design. */
#undef TT_CONFIG_OPTION_GX_VAR_SUPPORT
/* Fonts in Macintosh resource forks, and the bitmap-font properties table. */
#undef FT_CONFIG_OPTION_MAC_FONTS
#undef TT_CONFIG_OPTION_BDF
/* The hinting instructions: the page's font is cut without them (web/stage_assets.py). Drawn on
 * a phone's dense screen, the outlines as designed read as well as outlines snapped to the pixel
 * grid, and neither the instructions nor their interpreter is downloaded. */
#undef TT_CONFIG_OPTION_BYTECODE_INTERPRETER
#undef TT_CONFIG_OPTION_SUBPIXEL_HINTING
/* ... and what ftoption.h has already made of them. */
#undef TT_USE_BYTECODE_INTERPRETER
#undef TT_SUPPORT_SUBPIXEL_HINTING_INFINALITY
#undef TT_SUPPORT_SUBPIXEL_HINTING_MINIMAL
