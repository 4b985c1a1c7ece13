/*
 * Names a room's kind by testing its runtime type, first the room itself and then its architect.
 * The results are string literals, so callers may keep the pointer and must not free it.
 */
#include "tools/building/RoomKindName.h"

#include "game/building/architects/ArchitectClassroom.h"
#include "game/building/architects/ArchitectCorridor.h"
#include "game/building/architects/ArchitectFirstRoom.h"
#include "game/building/architects/ArchitectHazardRoom.h"
#include "game/building/architects/ArchitectLastRoom.h"
#include "game/building/architects/ArchitectNarrowCorridor.h"
#include "game/building/architects/ArchitectStorage.h"
#include "game/building/architects/ArchitectStudyRoom.h"
#include "game/building/rooms/Room_stair.h"

const char* roomKindName(const Room& room) {
  // Tested before the architect is looked at, so a stair room is named even without one.
  if (dynamic_cast<const Room_stair*>(&room)) return "stairs";
  const Architect* a = room.architect.get();
  if (!a) return "none";
  // The first match wins, so a class derived from another one listed here must be tested before
  // its base.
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
