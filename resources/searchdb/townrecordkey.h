#pragma once
// The key of the town records of the version-2 address search files (the
// text the records' XOR chain is run with), chosen once with the format's
// other scrambling data: the files the tools write and the control reads
// depend on it.

inline constexpr char kTownRecordKey[] = "Tq7#Lw2Zx9Kv4Rm!";
inline constexpr int kTownRecordKeyLength = 16;
static_assert(sizeof kTownRecordKey == kTownRecordKeyLength + 1);
