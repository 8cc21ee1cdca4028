/* The web build compiles stb's implementations itself; Debian's libstb is a desktop library. */
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#include <stb/stb_image_write.h>
