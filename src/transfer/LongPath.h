#pragma once
// Paths handed to the program (command line, dropped files) are shown in captions and kept as the
// document's name, so they are brought into the form the file system lists them in first.

#include <string>

// The absolute, real form of path, resolved as the file system resolves it: symbolic links are
// followed where they stand, so "link/.." is the folder above the link's target. Each existing
// component is spelt as its folder lists it: exactly when such an entry exists, else the single
// entry that matches ignoring case (a case-folding file system found it). From the first component
// that cannot be found on, the rest is appended as given. A path whose absolute form would be
// longer than PATH_MAX (in a very deep working folder) is returned as given.
std::string ExpandLongPath(const std::string& path);
