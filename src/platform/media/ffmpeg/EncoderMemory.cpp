/*
 * Returns freed heap memory to the system through glibc's malloc_trim.
 */
#include "platform/media/ffmpeg/EncoderMemory.h"

#include <malloc.h>

void returnFreedEncoderMemory() { malloc_trim(0); }
