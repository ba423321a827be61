// The fighter cleft by a head strike: its halves falling apart (FallenSheets)
// and being dragged away on ropes (DraggedBodySheet).
#pragma once

#include <string>

bool MakeFallenSheet(int fighter, const std::string& path);
bool MakeDraggedSheet(const std::string& path);
