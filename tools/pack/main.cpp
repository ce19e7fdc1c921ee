// quillon-pack: packs files into one collection blob at build time.
//   quillon-pack OUT.blob [--mess-name] [--strip-ext] FILE...
// Entries are named by their upper-cased file names (without the extension
// when --strip-ext is given); a duplicate name fails the build.
#include "content/filecoll.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Reads the whole file at path into bytes, replacing what bytes held. It returns false only when
// the file cannot be opened.
bool readWhole(const std::string& path, std::string& bytes)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    bytes.assign(data.constData(), static_cast<size_t>(data.size()));
    return true;
}

// With stripExtension, completeBaseName drops only the last suffix, so "a.b.txt" becomes "A.B";
// without it every suffix stays, giving "A.B.TXT". Folders never take part, so same-named files
// from different folders produce the same entry name.
std::string entryName(const std::string& path, bool stripExtension)
{
    const QFileInfo info(QString::fromStdString(path));
    const QString name = stripExtension ? info.completeBaseName() : info.fileName();
    return name.toUpper().toStdString();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Options count toward the three arguments, so "OUT.blob --strip-ext" alone passes here and
    // saves a collection with no entries.
    if (argc < 3) {
        std::fprintf(stderr, "usage: quillon-pack OUT.blob [--mess-name] [--strip-ext] FILE...\n");
        return 2;
    }
    const std::string out = argv[1];
    TFileColl collection;
    bool stripExtension = false;
    std::vector<std::string> files;
    // Options may sit anywhere after the output path and apply to every file, since all arguments
    // are read before any file is packed.
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mess-name")
            collection.SetMessName(true);
        else if (arg == "--strip-ext")
            stripExtension = true;
        else
            files.push_back(arg);
    }
    for (const std::string& path : files) {
        std::string bytes;
        if (!readWhole(path, bytes)) {
            std::fprintf(stderr, "quillon-pack: cannot read %s\n", path.c_str());
            return 1;
        }
        const std::string name = entryName(path, stripExtension);
        // The name is checked before AddData, so two inputs that upper-case to the same name stop
        // the build with exit code 1.
        if (collection.Exists(name)) {
            std::fprintf(stderr, "quillon-pack: two files are named %s\n", name.c_str());
            return 1;
        }
        if (!collection.AddData(name, bytes, path)) {
            std::fprintf(stderr, "quillon-pack: cannot pack %s\n", path.c_str());
            return 1;
        }
    }
    // Nothing is written until every file has been packed; any earlier failure returns 1 without
    // producing OUT.
    if (!collection.SaveToBlobFile(out)) {
        std::fprintf(stderr, "quillon-pack: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
