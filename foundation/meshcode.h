#pragma once
// Positions on the Japanese regional grid (the mesh) used by the map data
// and the traffic information, and the small value functions on packed grid
// indices. Latitude and longitude in degrees. Pure functions.
//
// Levels 2 and 3 are decimal codes (six and eight digits); levels 4 and 5
// pack the same digits with sign bits so that they also hold negative
// coordinates. Offsets within a cell count 0.045" east (x) and 0.03" north (y).

#include "platform/core/wintypes.h"

class CLatLong;

// The cell of a position and the offsets of the position within it, for
// levels 2 to 5. Any other level, a coordinate that is not a number, a
// latitude beyond +-90, and a position the code cannot hold (levels 2 and
// 3: a latitude below 0, a longitude below 100 or from 200 on; levels 4
// and 5: a longitude of 256 or more either way) write nothing.
void MeshCodeFromLatLong(int level, double latitude, double longitude, DWORD& code, DWORD& x, DWORD& y);

// The south-west corner of the cell plus the offsets; any other level than
// 2 to 5 writes nothing.
void LatLongFromMeshCode(int level, DWORD code, DWORD x, DWORD y, double& latitude, double& longitude);

// Grid index of the level-5 cell of a position: the high 16 bits index the
// latitude, the low 16 bits the longitude. 0 for a position off the grid.
DWORD MeshCodeOf(const CLatLong& position);

struct CDWordPair {
    DWORD first = 0;
    DWORD second = 0;
};

// The high and the low 16 bits of value.
void SplitHiLoWords(DWORD value, CDWordPair& pair);
DWORD JoinHiLoWords(const CDWordPair& pair);

// Component-wise unsigned minimum and maximum of n pairs; no pairs write
// nothing.
void PointsBoundingBox(const CDWordPair* pairs, int n, CDWordPair& minimum, CDWordPair& maximum);
