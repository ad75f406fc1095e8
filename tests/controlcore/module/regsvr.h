#pragma once
// The registration tool (tools/regsvr) as a person runs it on a module's
// file: its exit status, 0 when every module's entry answered success.

#include <cstdlib>
#include <string>
#include <sys/wait.h>

inline const std::string kRegsvr = KIV_REGSVR;

inline int Regsvr(const std::string& arguments)
{
    const int status = std::system(("\"" + kRegsvr + "\" " + arguments + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
