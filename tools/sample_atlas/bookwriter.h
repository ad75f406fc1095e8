#pragma once
// Writes the book's description, the files the system builds the book from
// when it has no archive of it yet: the book's INI file (sections "kivbook"
// and "environ"), the layer group list, the map list (long form, one line a
// block, read by the system as its layer list too) and one page list per
// block. Every path in them is a stored path under storedRoot (for example
// K:\SAMPLE), which the drive table maps to the folder the book lies in.
// Text is CP932 with CR LF line ends, as the system's files are.
//
// The INI file names the book's archive ("serialfile"), which the generator
// ships, so that the system reads the book from it at once and never writes
// into the book's folder; and the search and highway-toll databases, which
// the system requires named and opens only when they are used.
//
// The book's folder:
//   Sample.ini  LayerGrp.Lst  Layer.Lst  Kivbook.srl
//   LIST\<block code>.Lst       page lists
//   BLR\<block code>\P<page>.BLR  the sheets
//   DATA\                       the databases

#include "atlasplan.h"

#include <string>

inline constexpr char kBookIniFile[] = "Sample.ini";
inline constexpr char kLayerGroupListFile[] = "LayerGrp.Lst";
inline constexpr char kMapListFile[] = "Layer.Lst";
inline constexpr char kPageListFolder[] = "LIST";
inline constexpr char kImageFolder[] = "BLR";
inline constexpr char kArchiveFile[] = "Kivbook.srl";
inline constexpr char kSearchDbFile[] = "DATA\\Search.mdb";
inline constexpr char kHighwayTollDbFile[] = "DATA\\Toll.mdb";
// What the second-edition control requires of a book of version 2.1: its
// address search file, internet list and internet genres.
inline constexpr char kSearchFile[] = "DATA\\Search.dat";
inline constexpr char kInternetList[] = "DATA\\Internet.Lst";
inline constexpr char kInternetGenre[] = "DATA\\Genre.Lst";
// The internet information services the program offers for the book, and
// the traffic information's files: received data, link database and the
// online service's access points.
inline constexpr char kLauncherList[] = "DATA\\Launcher.Lst";
inline constexpr char kAtisDataFile[] = "DATA\\Atis.cmp";
inline constexpr char kAtisDbFile[] = "DATA\\Atis.mdb";
inline constexpr char kAccessPointList[] = "DATA\\AccessPt.Lst";
// The geographic dictionary: the older product's places (a compound file
// the build makes, tools/geodictionary) and the folder of its pictures,
// and the key its records are scrambled with, which the registry gives
// the program.
inline constexpr char kDictionaryFile[] = "DATA\\Dict.dat";
inline constexpr char kDictionaryPictureFolder[] = "DATA\\Pictures";
inline constexpr char kDictionaryRecordKey[] = "Gd4%Nr8Yp2Ws6Hq!";

// "P14.BLR" for the page named 14.
std::string PageImageFile(const CPagePlan& page);

// Writes the files into the native folder; throws std::runtime_error naming
// a file that cannot be written, or a text that does not fit its place.
void WriteBookDescription(const CAtlasPlan& plan, const std::string& folder, const std::string& storedRoot);
