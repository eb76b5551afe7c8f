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
