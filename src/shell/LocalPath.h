#pragma once
// A file name as the layers below the shell take it: the bytes the system's file functions
// expect for it (the local 8-bit encoding).

#include <QString>
#include <string>

inline std::string LocalPath(const QString& fileName) {
  return fileName.toLocal8Bit().toStdString();
}
