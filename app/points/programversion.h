#pragma once
// The program's file version (major, minor, build, revision), which the
// scripts the wizard writes record in their header.

inline constexpr int kProgramVersion[4] = {1, 0, 0, 0};
