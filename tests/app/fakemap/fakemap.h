#pragma once
// The fake map control as the program's tests use it: a control module
// registered under the 98-edition map control's class identifier and
// ProgID, which answers every dispatch identifier the program calls with
// answers the test scripts and records each call it gets.
//
// Script: lines "Member=answer". A method's or property's answer is its
// result followed by its out values, separated by blanks ("GetLogPoint=1
// 120 80"); what is not scripted answers 0 or "". A property put stores its
// value as the property's answer. The collections list their items,
// separated by ';', each item's fields by '|':
//   Areas=title|code;...   UserAreas=title|code;...
//   Layers=title|scale|enabled;...   Palettes=title|id;...
// Items' methods answer "IntersectLayer" and "Include".
// "Projection=<latitude ms> <longitude ms> <ms per pixel>": from then on
// GetLogPoint, GetLatLongPoint, LatLongToMeter, MeterToLatLong, MeterToLog
// and LogToMeter follow a linear map whose window point (0, 0) shows that
// position (x east, y south, rounded to whole pixels and milliseconds), on
// a plane of metres east and north of it (the sphere of radius 6,370,300 m,
// east-west shrunk by the cosine of its latitude); GetDistance and GetAngle
// answer the foundation's GeodesicDistance on that sphere (ellipsoid 0),
// the angle being the azimuth at the first point in degrees.
// "AppendRefuses=code": the user areas' Append raises an automation error
// for that area code.
//
// Calls: one line per call, "<object> <dispid> <get|put|call> <arguments>",
// each argument as it arrived (support/dispatcharguments.h): "I2:3",
// "I4:-5", "R8:1.5", "BOOL:-1", "BSTR:text", "I4&" or "R8&" (an out value
// by reference). The objects are "map", "areas", "layers", "palettes",
// "userareas", "area<n>", "layer<n>", "palette<n>", "userarea<n>" and "menu".

#include "fakemapids.h"

#include "platform/core/cstring.h"
#include "platform/win/wnd.h"

#include <sstream>
#include <string>
#include <vector>

inline const std::string kFakeMapModule = KIV_FAKEMAP_MODULE;

inline void FakeScript(const CWnd& map, const char* lines) { map.SetProperty(dispidFakeScript, VT_BSTR, lines); }

inline std::vector<std::string> FakeCalls(const CWnd& map)
{
    CString calls;
    map.GetProperty(dispidFakeCalls, VT_BSTR, &calls);
    std::vector<std::string> lines;
    std::istringstream in(calls.str());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline void FakeReset(const CWnd& map) { map.InvokeHelper(dispidFakeReset, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }
