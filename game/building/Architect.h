#pragma once
// The kind of a room: what it looks like (its wall and floor pictures) and
// what it is furnished with. The classifier picks one per room.
#include <string>

class Room;

class Architect {
 public:
  explicit Architect(Room* room);
  // Places the room's prototypes; nothing in the base kind.
  virtual void generateProtoTypes();
  // Runs after the route is known; nothing in the base kind.
  virtual void generateProtoTypesAfterGraph();
  virtual ~Architect();
  Architect(const Architect&) = delete;
  Architect& operator=(const Architect&) = delete;

  // Called on rooms the route marked for a TV or a note, on floors above the
  // ground floor. The set and the note board themselves arrive with room
  // furnishing; the room's hasTV / tvText and hasNote / noteText already hold
  // what they will show.
  void setupTV();
  void setupNote();

  std::string wallpaper;
  std::string wallpaperCorner;
  std::string wallpaperCut;
  std::string wallpaperCornerCut;
  std::string floorPicture;
  Room* room = nullptr;

 protected:
  void setPictures(std::string wall, std::string corner, std::string cut, std::string cornerCut,
                   std::string floor);
};
