#pragma once
// What exiv2 reads in a photo: every EXIF tag with its value as text, the
// independent reader the photo tests compare a written file with.

#include <exiv2/exiv2.hpp>

#include <map>
#include <string>

inline std::map<std::string, std::string> ExifTagsOf(const std::string& path)
{
    auto image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    std::map<std::string, std::string> tags;
    for (const auto& datum : image->exifData())
        tags[datum.key()] = datum.value().toString();
    return tags;
}
