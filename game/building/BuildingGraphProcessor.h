#pragma once
// Fixes the route of a run through the generated building and shapes the
// building around it: chooses the stairs the route climbs by, cuts doors and
// stair links off the route so that no shortcut remains, and marks the rooms
// that carry a note or a TV with their texts.
#include <boost/graph/undirected_graph.hpp>

class Building;
class Room;
struct Door;

class BuildingGraphProcessor {
 public:
  struct RoomVertexProperty {
    Room* room = nullptr;
  };
  struct RoomConnectionEdge {
    // Null for a stair link.
    Door* door = nullptr;
    float weight = 0.0f;
    // Position in the order edges were added; the earliest edge joining two
    // rooms is the one a walk uses.
    int order = 0;
  };
  using Graph = boost::undirected_graph<RoomVertexProperty, RoomConnectionEdge>;

  explicit BuildingGraphProcessor(Building* building);

  void run();

  Building* building = nullptr;
};
