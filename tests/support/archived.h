#pragma once
// The bytes an object's Serialize writes to an archive of its own.

#include "platform/core/archive.h"
#include "platform/core/file.h"

#include <cstdint>
#include <vector>

inline std::vector<std::uint8_t> Archived(CObject& object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
    return file.GetBytes();
}
