/*
 * Reads collections and pictures built into the program as Qt resources. Each collection kind maps
 * to a fixed resource path, and its whole content is handed to TFileColl::ReadBlob. A missing
 * resource reads as an empty string, which the loader logs and reports as failure.
 */
#include "content/embeddedcollections.h"

#include "base/errorlog.h"
#include "content/filecoll.h"

#include <QFile>

namespace {

const char* resourceName(EmbeddedCollection which)
{
    switch (which) {
    case EmbeddedCollection::Files: return ":/collections/file.blob";
    case EmbeddedCollection::Pages: return ":/collections/htm.blob";
    case EmbeddedCollection::Woods: return ":/collections/fbd.blob";
    case EmbeddedCollection::Splash: return ":/collections/splash.blob";
    }
    // Reached only for a value outside the four cases; the empty path opens nothing, so the blob
    // comes back empty.
    return "";
}

std::string readResource(const QString& name)
{
    QFile file(name);
    // A resource that cannot be opened gives an empty string, indistinguishable from an empty
    // resource.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

std::string EmbeddedBlob(EmbeddedCollection which)
{
    return readResource(QString::fromLatin1(resourceName(which)));
}

bool LoadEmbeddedCollection(EmbeddedCollection which, TFileColl& collection)
{
    // Cleared first, so a missing blob leaves the collection empty rather than holding an earlier
    // load.
    collection.Clear();
    // Only Pages sets this true; every other kind sets it false, so reusing a collection for
    // another kind resets it.
    collection.SetMessName(which == EmbeddedCollection::Pages);
    const std::string blob = EmbeddedBlob(which);
    if (blob.empty()) {
        LogError(0, std::string("Embedded ") + resourceName(which));
        return false;
    }
    return collection.ReadBlob(blob);
}

bool EmbeddedCollectionByName(const std::string& name, EmbeddedCollection& which)
{
    static const struct {
        const char* name;
        EmbeddedCollection which;
    } names[] = {{"file", EmbeddedCollection::Files},
                 {"htm", EmbeddedCollection::Pages},
                 {"fbd", EmbeddedCollection::Woods},
                 {"splash", EmbeddedCollection::Splash}};
    for (const auto& entry : names) {
        // The match is exact and case-sensitive; which is left unchanged when nothing matches.
        if (name == entry.name) {
            which = entry.which;
            return true;
        }
    }
    return false;
}

std::string EmbeddedPicture(const std::string& fileName)
{
    return readResource(QStringLiteral(":/pictures/") + QString::fromStdString(fileName));
}
