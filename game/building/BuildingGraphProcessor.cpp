/*
 * Chooses the route from the start room to the target room, cuts links around it and hands out
 * hints. run makes a graph with rooms as vertices and doors and stair links as edges, finds a
 * cheapest path, then removes links until no path through fewer rooms is left. In RouteWork an
 * edge's order indexes edges, alive and routeEdge, and a vertex index serves routeRoom,
 * predecessor and distance. Each search overwrites the previous predecessors, so whatever reads
 * them depends on which search ran last. Cuts change the building's doors and stairs as well as
 * the graph.
 */
#include "game/building/BuildingGraphProcessor.h"

#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/building/Building.h"
#include "game/building/UniformDraws.h"
#include "game/building/architects/ArchitectFirstRoom.h"
#include "game/building/architects/ArchitectHazardRoom.h"
#include "game/building/architects/ArchitectLastRoom.h"
#include "game/building/rooms/Room_stair.h"
#include "game/core/GameEngine.h"

namespace {

using Graph = BuildingGraphProcessor::Graph;
using Vertex = Graph::vertex_descriptor;
using Edge = Graph::edge_descriptor;

bool isStair(const Room* room) {
  return dynamic_cast<const Room_stair*>(room) != nullptr;
}

// Everything run() works on: the graph, its vertices and edges in creation
// order, and the route.
class RouteWork {
 public:
  explicit RouteWork(Building& b) : building(b) {}

  // Adds a vertex the first time a room is seen and returns the same one afterwards. Later loops
  // go through vertices, in creation order, so that their draws fall on the rooms in a repeatable
  // order; the unordered map serves only for lookup.
  Vertex vertexFor(Room* room) {
    auto it = vertexOf.find(room);
    if (it != vertexOf.end()) return vertices[it->second];
    const Vertex v = boost::add_vertex(BuildingGraphProcessor::RoomVertexProperty{room}, graph);
    vertexOf.emplace(room, vertices.size());
    vertices.push_back(v);
    return v;
  }

  std::size_t indexOf(Vertex v) const { return boost::get(boost::vertex_index, graph, v); }
  Room* roomOf(Vertex v) const { return graph[v].room; }

  void addEdge(Room* a, Room* b, Door* door, float weight) {
    const Vertex va = vertexFor(a);
    const Vertex vb = vertexFor(b);
    // The order doubles as the index into the three vectors below, so they must grow together and
    // keep their entries even after a cut.
    const int order = static_cast<int>(edges.size());
    const Edge e =
        boost::add_edge(va, vb, BuildingGraphProcessor::RoomConnectionEdge{door, weight, order}, graph).first;
    edges.push_back(e);
    alive.push_back(true);
    routeEdge.push_back(false);
  }

  int draw(int a, int b) { return building_draws::uniformInt(building.random, a, b); }

  // Dijkstra from source over the current weights.
  void shortestPaths(Vertex source) {
    const std::size_t n = vertices.size();
    // Boost first makes every room its own predecessor. After the search the source and any room
    // out of reach still point to themselves, which is how walkBack and tvTextFor know to stop.
    predecessor.assign(n, Vertex());
    distance.assign(n, std::numeric_limits<float>::max());
    auto index = boost::get(boost::vertex_index, graph);
    boost::dijkstra_shortest_paths(
        graph, source,
        boost::predecessor_map(boost::make_iterator_property_map(predecessor.begin(), index))
            .distance_map(boost::make_iterator_property_map(distance.begin(), index))
            .weight_map(boost::get(&BuildingGraphProcessor::RoomConnectionEdge::weight, graph))
            .vertex_index_map(index));
  }

  Vertex predecessorOf(Vertex v) const { return predecessor[indexOf(v)]; }

  // The earliest-added edge still joining p and x.
  Edge edgeBetween(Vertex p, Vertex x) const {
    // The predecessors name rooms, not doors, so rooms joined by several doors need a fixed
    // choice: of orders 4 and 9 this takes 4, whatever their weights. If nothing joins p and x, a
    // default edge comes back.
    Edge best{};
    int bestOrder = std::numeric_limits<int>::max();
    for (auto [it, end] = boost::out_edges(p, graph); it != end; ++it) {
      if (boost::target(*it, graph) != x) continue;
      const int order = graph[*it].order;
      if (order < bestOrder) {
        bestOrder = order;
        best = *it;
      }
    }
    return best;
  }

  // The edges from target back to source along the predecessors; empty when
  // the target cannot be reached.
  std::vector<Edge> walkBack(Vertex source, Vertex target) const {
    std::vector<Edge> walk;
    Vertex x = target;
    while (x != source) {
      const Vertex p = predecessorOf(x);
      // A room out of reach points to itself, and without this test the loop would never end.
      if (p == x) return {};
      walk.push_back(edgeBetween(p, x));
      x = p;
    }
    return walk;
  }

  void cut(Edge e) {
    const BuildingGraphProcessor::RoomConnectionEdge& data = graph[e];
    // Copied because data refers into the edge, which is gone by the time alive is updated.
    const int order = data.order;
    if (data.door) {
      Door* door = data.door;
      door->floor->removeDoor(door);
    } else {
      // Stair links only ever join two stair rooms, one floor apart.
      auto* a = dynamic_cast<Room_stair*>(roomOf(boost::source(e, graph)));
      auto* b = dynamic_cast<Room_stair*>(roomOf(boost::target(e, graph)));
      if (a && b) {
        // After the swap a is the lower stair: for a link between floors 2 and 3, the stair on 2
        // gets upBlocked and the one on 3 downBlocked.
        if (a->floor->index > b->floor->index) std::swap(a, b);
        a->upBlocked = true;
        b->downBlocked = true;
      }
    }
    boost::remove_edge(e, graph);
    alive[order] = false;
  }

  bool skipsHints(const Room* room) const {
    if (isStair(room)) return true;
    // A room without an architect fails all three casts and so can still get hints.
    const Architect* architect = room->architect.get();
    return dynamic_cast<const ArchitectHazardRoom*>(architect) ||
           dynamic_cast<const ArchitectFirstRoom*>(architect) ||
           dynamic_cast<const ArchitectLastRoom*>(architect);
  }

  // Follows the predecessors from the given room, so the last search must have started at the
  // target; each step then leads one room closer to it. The text ends at the first stairs, after
  // five doors or at the target.
  std::string tvTextFor(Vertex room) const {
    std::string text;
    Vertex t = room;
    Vertex u = predecessorOf(t);
    int lines = 5;
    while (u != t) {
      const Edge e = edgeBetween(t, u);
      const Door* door = graph[e].door;
      if (!door) {
        text += "Take the stairs ";
        const int from = roomOf(t)->floor->index;
        const int to = roomOf(u)->floor->index;
        if (to > from) {
          text += "up";
        } else if (to < from) {
          text += "down";
        }
        text += "\n";
        break;
      }
      const Room* own = roomOf(t);
      // Either cell may be on this side of the door, so the room decides. Going from cell (4, 3)
      // to (4, 4) makes dy 1, which reads as a door up.
      const TileCell* ownCell = door->cellA->room == own ? door->cellA : door->cellB;
      const TileCell* otherCell = ownCell == door->cellA ? door->cellB : door->cellA;
      const int dx = otherCell->col - ownCell->col;
      const int dy = otherCell->row - ownCell->row;
      text += "Take a door ";
      if (dx > 0) {
        text += "right";
      } else if (dx < 0) {
        text += "left";
      }
      if (dy > 0) {
        text += "up";
      } else if (dy < 0) {
        text += "down";
      }
      text += "\n";
      if (--lines == 0) break;
      t = u;
      u = predecessorOf(u);
    }
    return text;
  }

  Building& building;
  Graph graph;
  std::vector<Vertex> vertices;
  std::unordered_map<Room*, std::size_t> vertexOf;
  std::vector<Edge> edges;
  std::vector<bool> alive;
  std::vector<bool> routeEdge;
  std::vector<bool> routeRoom;
  std::vector<Vertex> predecessor;
  std::vector<float> distance;
};

}  // namespace

BuildingGraphProcessor::BuildingGraphProcessor(Building* b) : building(b) {}

void BuildingGraphProcessor::run() {
  if (!building || !building->startCell || !building->targetCell) return;
  RouteWork work(*building);
  const int floorCount = static_cast<int>(building->floors.size());

  // Rooms and doors, with a cost for passing each door.
  for (const auto& floor : building->floors) {
    for (const auto& door : floor->doors) {
      // A draw of 0 makes the door free, 1 to 4 give a cost of 0 to 9, and 5 to 9 a cost of 0 to
      // 49. A free door by the first draw uses one number, the others two.
      const int d = work.draw(0, 9);
      float weight = 0.0f;
      if (d >= 1 && d <= 4) {
        weight = static_cast<float>(work.draw(0, 9));
      } else if (d >= 5) {
        weight = static_cast<float>(work.draw(0, 49));
      }
      Room* a = door->cellA->room;
      Room* b = door->cellB->room;
      work.vertexFor(a);
      work.vertexFor(b);
      work.addEdge(a, b, door.get(), weight);
    }
  }

  // Stairs: the route leaves each floor by a stair other than the one it
  // arrived by; only that stair's link is free to take.
  std::vector<std::vector<Room_stair*>> stairs(floorCount);
  for (int i = 0; i < floorCount; ++i) {
    for (const auto& room : building->floors[i]->rooms) {
      if (auto* stair = dynamic_cast<Room_stair*>(room.get())) stairs[i].push_back(stair);
    }
  }
  if (floorCount > 0) {
    std::vector<Room_stair*> candidates = stairs[0];
    for (int i = 0; i + 1 < floorCount; ++i) {
      // With no stair left to leave by, this floor and those above it get no links upward.
      if (candidates.empty()) break;
      // This pick comes from the engine's random source, not from the building's seeded one.
      const int k = static_cast<int>(
          vexlo::GameEngine::instance()->getRandom_u_i(0, static_cast<int>(candidates.size()) - 1));
      const Room_stair* chosen = candidates[k];
      const TileCell* chosenCell = chosen->cells.front();
      BuildingFloor& above = *building->floors[i + 1];
      for (Room_stair* s : stairs[i]) {
        const TileCell* cell = s->cells.front();
        // Storeys are clones of one layout, so a stair's counterpart above has the same column and
        // row.
        TileCell* upper = above.getTileCell(cell->col, cell->row);
        if (!upper || !upper->room) continue;
        // 400 outweighs eight doors at the highest cost (8 x 49 = 392), which steers the route to
        // the chosen stair without ruling out the others.
        work.addEdge(s, upper->room, nullptr, s == chosen ? 0.0f : 400.0f);
      }
      candidates.clear();
      for (Room_stair* s : stairs[i + 1]) {
        const TileCell* cell = s->cells.front();
        if (cell->col != chosenCell->col || cell->row != chosenCell->row) candidates.push_back(s);
      }
    }
  }

  // The route.
  Room* startRoom = building->startCell->room;
  Room* targetRoom = building->targetCell->room;
  const Vertex start = work.vertexFor(startRoom);
  const Vertex target = work.vertexFor(targetRoom);
  // Sized only now, because the two vertexFor calls above can still add a room that has no links.
  work.routeRoom.assign(work.vertices.size(), false);
  work.shortestPaths(start);
  {
    std::vector<Room*> route;
    Vertex x = target;
    work.routeRoom[work.indexOf(x)] = true;
    route.push_back(work.roomOf(x));
    // The edges come target first and have no fixed direction, so x moves to whichever end it is
    // not at; the list is reversed below into walking order. When the target is out of reach the
    // walk is empty and routeRooms holds the target room alone.
    for (const Edge& e : work.walkBack(start, target)) {
      work.routeEdge[work.graph[e].order] = true;
      x = boost::source(e, work.graph) == x ? boost::target(e, work.graph) : boost::source(e, work.graph);
      work.routeRoom[work.indexOf(x)] = true;
      route.push_back(work.roomOf(x));
    }
    work.routeRoom[work.indexOf(start)] = true;
    building->routeRooms.assign(route.rbegin(), route.rend());
  }

  // Cut what leaves the route: every link between route rooms, everything on
  // the top floor, and a share of the rest.
  const std::vector<Edge> added = work.edges;
  for (std::size_t i = 0; i < added.size(); ++i) {
    if (work.routeEdge[i] || !work.alive[i]) continue;
    const Edge e = added[i];
    const Room* a = work.roomOf(boost::source(e, work.graph));
    const Room* b = work.roomOf(boost::target(e, work.graph));
    const bool routeA = work.routeRoom[work.indexOf(boost::source(e, work.graph))];
    const bool routeB = work.routeRoom[work.indexOf(boost::target(e, work.graph))];
    bool doCut;
    // A second door between two neighbouring route rooms goes here too, since only one edge per
    // step is marked as route. The first two cases use no draw; after them a stair link is cut on
    // 6 to 9, four draws in ten, and a door on 7 to 9, three in ten.
    if (routeA && routeB) {
      doCut = true;
    } else if (a->floor->index == floorCount - 1 || b->floor->index == floorCount - 1) {
      doCut = true;
    } else if (isStair(a) || isStair(b)) {
      doCut = work.draw(0, 9) >= 6;
    } else {
      doCut = work.draw(0, 9) >= 7;
    }
    if (doCut) work.cut(e);
  }

  // No shortcuts: by number of rooms, nothing may beat the route.
  for (auto [it, end] = boost::edges(work.graph); it != end; ++it) work.graph[*it].weight = 1.0f;
  // Each pass cuts the non-route link nearest the target on the shortest path and searches again,
  // since the old predecessors no longer hold. Route links are never cut, so the target stays
  // reachable, and the loop ends because each further pass removes one link.
  for (;;) {
    work.shortestPaths(start);
    bool cutOne = false;
    for (const Edge& e : work.walkBack(start, target)) {
      if (!work.routeEdge[work.graph[e].order]) {
        work.cut(e);
        cutOne = true;
        break;
      }
    }
    if (!cutOne) break;
  }

  // Notes.
  for (const Vertex v : work.vertices) {
    Room* room = work.roomOf(v);
    if (work.skipsHints(room)) continue;
    // Three draws in ten, 0 to 2, give a note. Rooms skipped above use no draw.
    if (work.draw(0, 9) <= 2) {
      room->hasNote = true;
      room->noteText = work.routeRoom[work.indexOf(v)] ? "Keep going!\nYou are in the right path."
                                                       : "Maybe you are heading to a dead end...";
    }
  }

  // TVs: the next doors toward the target, up to the first stairs. A room the
  // cuts left out of reach of the target keeps its TV, with an empty text.
  work.shortestPaths(target);
  for (const Vertex v : work.vertices) {
    Room* room = work.roomOf(v);
    if (work.skipsHints(room)) continue;
    if (work.draw(0, 9) <= 2) {
      room->hasTV = true;
      room->tvText = work.tvTextFor(v);
    }
  }
}
