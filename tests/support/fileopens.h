#pragma once
// Counts the opens of one file in this process, whatever opens it (the
// platform's file layer, Qt, the C library's streams): the test program
// that links fileopens.cpp puts its own open functions in front of the C
// library's, which pass every call on.

#include <string>

class FileOpenCount {
public:
    // Counts the opens of the file at the native path from now on.
    explicit FileOpenCount(const std::string& nativePath);
    ~FileOpenCount();
    FileOpenCount(const FileOpenCount&) = delete;
    FileOpenCount& operator=(const FileOpenCount&) = delete;

    int Opens() const;
};
