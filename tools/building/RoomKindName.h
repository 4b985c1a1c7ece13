#pragma once
// Short names for the kinds of room, as the inspector prints them.
class Room;

// "stairs", "first room", "last room", "hazard room", "corridor",
// "narrow corridor", "storage", "study room", "classroom", or "none" for a
// room that has no architect yet.
const char* roomKindName(const Room& room);
