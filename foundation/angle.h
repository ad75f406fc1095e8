#pragma once
// Degrees and radians. The conversions are written with the stored
// constants and in this order of operations so that positions computed here
// come out bit for bit the same as the ones stored files and peers were made
// with.

inline constexpr double kPi = 3.141592653589793;

inline double DegToRad(double degrees)
{
    return degrees * kPi * 0.005555555555555556;
}

inline double RadToDeg(double radians)
{
    return radians * 180.0 / kPi;
}
