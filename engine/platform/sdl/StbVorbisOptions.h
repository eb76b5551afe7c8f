// The one set of options stb_vorbis is built with: sounds are decoded from memory, whole.
#pragma once

#define STB_VORBIS_NO_STDIO 1
#define STB_VORBIS_NO_PUSHDATA_API 1
