#include "gfx/settings.h"

namespace zk {

GfxSettings GFX_SETTINGS;

} // namespace zk
