/*
 * Builds body references by listing values in the order TBodyRef declares its fields, so a
 * reordered field must be moved here too.
 */
#include "core/body/bodyref.h"

#include "core/catalogue/catalogue.h"
#include "core/catalogue/indexfile.h"

namespace core {

TBodyRef MakeBodyRef(const TArticle& article) {
    return TBodyRef{article.FileName,  article.Offset,   article.Length,     article.Packed,
                    article.Scrambled, article.Checksum, article.HasChecksum};
}

// A Plain byte of 0 becomes Scrambled = true; Extended decides whether the checksum counts.
TBodyRef MakeBodyRef(const std::string& fileName, const TIndexEntry& entry) {
    return TBodyRef{fileName,         entry.Offset(), entry.Length(),     entry.Packed != 0,
                    entry.Plain == 0, entry.Checksum, entry.Extended != 0};
}

} // namespace core
