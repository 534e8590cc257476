#pragma once
// Copies of live nodes: a subtree as it is now, not as its template stored it.
#include <string>

namespace engine {

class Node;

// Copies `original` and its descendants as the last child of `parent`
// (optionally renamed), keeping their local placement. The copy takes each
// node's current name, rectangle, rotation, scale, active flag and tag; every
// component's current settings; the template bindings of its events; and its
// behaviours with the current values of their registered fields. References
// into the copied subtree lead to the copy, references outside it are kept.
// Listeners added in code, private behaviour state, running tweens and delayed
// calls are not copied. The copy's behaviours are new: created when the copy
// is first active, started at the next frame.
//
// Nodes marked for destruction are left out (and references to them come out
// empty); copying one, or copying into another scene, logs an error and gives
// nullptr.
Node* clone(const Node& original, Node& parent, const std::string& name = "");

}  // namespace engine
