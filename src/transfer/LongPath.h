#pragma once
// Paths handed to the program (command line, dropped files) are shown in captions and kept as the
// document's name, so they are brought into the form the file system lists them in first.

#include <string>

// The absolute form of path ("." and ".." resolved by name, symbolic links kept), each component
// spelled as its folder lists it: exactly when such an entry exists, else the single entry that
// matches ignoring case (a case-folding file system found it). A component that cannot be found
// gives the path back unchanged.
std::string ExpandLongPath(const std::string& path);
