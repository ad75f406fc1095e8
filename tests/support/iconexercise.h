#pragma once
// Reads an icon file as the caches do and makes an icon of every image its
// directory lists (the first 64 of them): what the damaged-file tests and
// the icon fuzz target run on each input.

#include "foundation/iconfile.h"

#include "platform/gdi/icondecoder.h"

#include <gtest/gtest.h>

#include <string>

// The number of icons made; -1 when the file could not be read.
inline int ExerciseIconFile(const std::string& path)
{
    CIconFile file(nullptr, 1, TRUE, nullptr);
    CFileException error;
    if (!file.Open(path.c_str(), &error))
        return -1;
    int made = 0;
    for (int i = 0, count = std::min(file.GetImageCount(), 64); i < count; ++i) {
        int width = 0;
        int height = 0;
        if (const HICON icon = file.CreateIcon(i, &width, &height)) {
            const QImage* picture = platform::gdi::GetIconImage(icon);
            if (!picture || picture->width() > platform::gdi::kMaxIconSide ||
                picture->height() > platform::gdi::kMaxIconSide)
                std::abort();
            DestroyIcon(icon);
            ++made;
        } else if (width != 0 || height != 0) {
            std::abort();
        }
    }
    return made;
}
