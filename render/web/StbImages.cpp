// The image reader and writer are header libraries; the desktop links the distribution's compiled
// copy, the web build compiles them here.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
