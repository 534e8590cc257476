#pragma once
// Layout runs once per frame after destruction and before drawing: grid
// layouts place their children. Animation players advance with the tweens.
namespace engine {

class Node;

void layoutTree(Node& root);
void advanceAnimations(Node& root, float dt);

}  // namespace engine
