// The desktop links the system's compiled stb; the browser has none, so its one implementation
// of the font packer is compiled here.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
