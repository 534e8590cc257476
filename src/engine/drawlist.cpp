// SCAFFOLD: replaced by the draw-list owner.
#include "engine/drawlist.h"
namespace engine {
void buildDrawList(const Node&, DrawList& out) { out.items.clear(); }
}  // namespace engine
