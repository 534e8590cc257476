#pragma once
// Layout runs once per frame after destruction and before drawing: grid
// layouts place their children; scroll views keep their content in range.
namespace engine {

class Node;

void layoutTree(Node& root);
void advanceAnimations(Node& root, float dt);

}  // namespace engine
