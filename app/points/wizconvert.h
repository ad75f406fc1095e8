#pragma once
// The map-server wizard edits a point registration file (".rdc") or a
// figure file (".rds") by turning its contents into wizard objects: the
// point file's genres into genre styles under their number + 10, its
// points into point objects labelled with copies of their records, the
// figures into line and area objects with their names as titles. Objects
// get id 0 (the list numbers them). User-interface thread only.

class CGenreObjectList;
class CKivArchivePointFile;
class CKivCustomPointFile;

// 0. A point without a title is taken with its generated label (see
// GeneratedObjectLabel) instead of ending the conversion with the rest
// left out; their number goes to the count, when one is asked for, so
// that the wizard can tell the user.
int ConvertPointFile(const CKivCustomPointFile& file, CGenreObjectList& list, int* pnGeneratedTitles = nullptr);
// 0, or -1 for a figure of another kind than line or area, or a shown name
// whose label point cannot be found (a line or area without points, a
// line of no length, or one the map cannot place); nothing of the file is
// then added. The label stands halfway along a line or inside an area,
// worked out on the map the figure list was made on.
int ConvertFigureFile(const CKivArchivePointFile& figures, CGenreObjectList& list);
