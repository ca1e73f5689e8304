#pragma once

#include <QByteArray>
#include <QString>

namespace Quilbran {

// The structure of a compiled HTML Help file, checked in full before chmlib reads it. chmlib trusts
// every offset, length and count it finds in the file: a zero window size or reset interval divides by
// zero, a window size outside 2^15..2^21 leaves it without a decompressor, a compressed block longer
// than its buffer is copied past it, and an index chunk or a chunk chain that leads back to itself
// loops for ever. This check walks every header, directory chunk and entry the way chmlib will, and
// accepts only a file in which every field it will use lies in its range.
namespace ChmStructure {

// Empty when the file is sound; otherwise what is wrong, in English, for a technician.
QString problem(const QByteArray &file);

inline bool isSound(const QByteArray &file)
{
    return problem(file).isEmpty();
}

} // namespace ChmStructure

} // namespace Quilbran
