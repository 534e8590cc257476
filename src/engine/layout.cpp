// SCAFFOLD: replaced by the layout owner.
#include "engine/layout.h"
namespace engine {
void layoutTree(Node&) {}
void advanceAnimations(Node&, float) {}
}  // namespace engine
