/*
 * Stores the room and the five picture paths a subclass hands over; the furnishing hooks are
 * empty, so a kind that overrides none of them places nothing through them.
 */
#include "game/building/Architect.h"

#include <utility>

Architect::Architect(Room* r) : room(r) {}
Architect::~Architect() = default;

void Architect::generateProtoTypes() {}
void Architect::generateProtoTypesAfterGraph() {}

void Architect::setupTV() {}
void Architect::setupNote() {}

void Architect::setPictures(std::string wall, std::string corner, std::string cut, std::string cornerCut,
                            std::string floor) {
  wallpaper = std::move(wall);
  wallpaperCorner = std::move(corner);
  wallpaperCut = std::move(cut);
  wallpaperCornerCut = std::move(cornerCut);
  floorPicture = std::move(floor);
}
