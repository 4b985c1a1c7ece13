#pragma once
// Gives every room of one floor its architect, which fixes the room's kind,
// and picks the first room (ground floor) and the last room (top floor).
#include <vector>

class BuildingFloor;
class Room;

class RoomClassifier {
 public:
  explicit RoomClassifier(BuildingFloor* floor);

  void classify();

  // The rooms that may become the first or last room: not stairs, a largest
  // rectangle of 2..3 by 2..3 cells with one side of 3; if there is none,
  // any room at least 2 by 2.
  std::vector<Room*> firstRoomCandidates() const;

  BuildingFloor* floor = nullptr;

 private:
  void measureRooms();
  void pickSpecialRoom(bool first);
  void classifyRemaining();
};
