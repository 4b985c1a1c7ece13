#include "tools/building/RoomKindName.h"

#include "game/building/ArchitectClassroom.h"
#include "game/building/ArchitectCorridor.h"
#include "game/building/ArchitectFirstRoom.h"
#include "game/building/ArchitectHazardRoom.h"
#include "game/building/ArchitectLastRoom.h"
#include "game/building/ArchitectNarrowCorridor.h"
#include "game/building/ArchitectStorage.h"
#include "game/building/ArchitectStudyRoom.h"
#include "game/building/Room_stair.h"

const char* roomKindName(const Room& room) {
  if (dynamic_cast<const Room_stair*>(&room)) return "stairs";
  const Architect* a = room.architect.get();
  if (!a) return "none";
  if (dynamic_cast<const ArchitectFirstRoom*>(a)) return "first room";
  if (dynamic_cast<const ArchitectLastRoom*>(a)) return "last room";
  if (dynamic_cast<const ArchitectHazardRoom*>(a)) return "hazard room";
  if (dynamic_cast<const ArchitectNarrowCorridor*>(a)) return "narrow corridor";
  if (dynamic_cast<const ArchitectCorridor*>(a)) return "corridor";
  if (dynamic_cast<const ArchitectStorage*>(a)) return "storage";
  if (dynamic_cast<const ArchitectStudyRoom*>(a)) return "study room";
  if (dynamic_cast<const ArchitectClassroom*>(a)) return "classroom";
  return "unknown";
}
