/* Preloaded by scripts/sanitize-env: libraries the program loads at run time
 * (Qt's plugins and what they bring) stay mapped to the end. Unloaded before
 * the leak check, a library's own variables vanish, and what they held is
 * reported as leaked from an "unknown module". */
#include <dlfcn.h>

int dlclose(void* handle) {
  (void)handle;
  return 0;
}
