/* The stb code the desktop takes from Debian's libstb: the browser build
   compiles it from the same headers (the packer first, so the font code
   uses it instead of its own stand-in). */
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
